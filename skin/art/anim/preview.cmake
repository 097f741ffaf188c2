# Frames of PreView.gif: twelve dots on a ring; the bright one walks round once per loop
# and leaves a fading tail.
set(FRAME_COUNT 12)
set(FRAME_DELAY 8)
if(FRAME GREATER_EQUAL 0)
  set(DOTS "")
  foreach(i RANGE 11)
    math(EXPR age "(${FRAME} - ${i} + 12) % 12")
    math(EXPR opacity "95 - ${age} * 7")
    math(EXPR angle "${i} * 30")
    math(EXPR radius "6 - ${age} / 4")
    string(APPEND DOTS "  <circle cx='100' cy='52' r='${radius}' fill='#347AEB' fill-opacity='0.${opacity}' transform='rotate(${angle} 100 84)'/>\n")
  endforeach()
endif()
