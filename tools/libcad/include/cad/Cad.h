#pragma once
// Everything of the drawing library in one include.
#include "cad/Drawing.h"
#include "cad/DxfReader.h"
#include "cad/DxfWriter.h"
#include "cad/ReadDrawing.h"
