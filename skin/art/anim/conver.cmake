# Frames of conver.gif: the spinner turns once and the stripes move one period per loop.
set(FRAME_COUNT 12)
set(FRAME_DELAY 7)
if(FRAME GREATER_EQUAL 0)
  math(EXPR ANGLE "${FRAME} * 30")
  math(EXPR SHIFT "${FRAME} * 2")
endif()
