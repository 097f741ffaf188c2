# Read by CTest after the discovered tests: the PDF-to-CAD cases rewrite the build's
# Tools/pdf2cad.ini and run PDF2CAD.exe with it, so no two of them may run at once.
foreach(t PdfToCad.BothSettingsLinesGiveCleanDxfLaidOutAsAsked
          PdfToCad.PdfToDwgRefusesItsSecondStepAndLeavesNoIntermediate)
  list(FIND toolchain_test_TESTS ${t} found)
  if(NOT found EQUAL -1)
    set_tests_properties(${t} PROPERTIES RESOURCE_LOCK quillon_pdf2cad_ini)
  endif()
endforeach()
