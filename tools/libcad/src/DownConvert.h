#pragma once
#include "Explosions.h"
#include "cad/Entity.h"
#include "cad/Version.h"
#include <string>
#include <vector>

namespace cad {

// What a target version cannot hold becomes what it can: returns the
// entities that stand for `e` in version `v` (just `e` when it fits, none
// when nothing can stand for it; `dropped` then names its kind).
// Kinds kept as groups that are taken apart come back as their parts (named
// by handle through `names`).
std::vector<Entity> DownConvert(const Entity& e, Version v, std::vector<std::string>& dropped,
                                const HandleNames& names = {});

// How a conversion of `e` for `v` is named in a report: its kind, with
// " (exploded)" when it was taken apart.
std::string ConversionName(const Entity& e, Version v);
// Whether `e` goes into version `v` as it is (DownConvert would return a copy of it).
bool FitsAsIs(const Entity& e, Version v);

// A viewport's view as the extended data (ACAD, MVIEW) of versions whose VIEWPORT has no
// groups for it (R12, and the R13/R14 DWG entity); other applications' data follows.
Tags ViewportViewXdata(const Viewport& vp, const Tags& otherXdata);

// MTEXT content without inline formatting, one string per paragraph.
std::vector<std::string> PlainMTextLines(const std::string& value);

// Points along geometry, used by the down-conversion and by extents.
std::vector<Vec3> SampleEllipse(const Ellipse& el, const Vec3& extrusion);
std::vector<Vec3> SampleSpline(const Spline& s);

} // namespace cad
