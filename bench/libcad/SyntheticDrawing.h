// The mixed drawing the benches measure: lines, circles, arcs, closed polylines, texts
// and inserts of one small block, in equal shares, on a 1000-wide grid.
#pragma once
#include <cad/Drawing.h>
#include <string>

namespace bench {

inline cad::Drawing SyntheticDrawing(int n) {
    cad::Drawing d;
    d.ModelSpace();
    d.PaperSpace();
    cad::Block& mark = d.AddBlock("MARK");
    cad::Entity stroke;
    stroke.data = cad::Line{{-0.1, 0, 0}, {0.1, 0, 0}};
    mark.entities.push_back(stroke);
    stroke.data = cad::Line{{0, -0.1, 0}, {0, 0.1, 0}};
    mark.entities.push_back(stroke);
    auto& es = d.ModelSpace().entities;
    es.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        cad::Entity e;
        const double x = i % 1000, y = i / 1000;
        switch (i % 6) {
        case 0:
            e.data = cad::Line{{x, y, 0}, {x + 0.5, y + 0.5, 0}};
            break;
        case 1:
            e.data = cad::Circle{{x, y, 0}, 0.25};
            break;
        case 2:
            e.data = cad::Arc{{x, y, 0}, 0.3, 10, 200};
            break;
        case 3:
            e.data = cad::LwPolyline{{{x, y}, {x + 0.4, y}, {x + 0.4, y + 0.4}}, 1};
            break;
        case 4: {
            cad::Text t;
            t.insert = {x, y, 0};
            t.height = 0.2;
            t.value = "T" + std::to_string(i);
            e.data = t;
            break;
        }
        default: {
            cad::Insert ins;
            ins.blockName = "MARK";
            ins.insert = {x, y, 0};
            ins.rotation = i % 90;
            e.data = ins;
        }
        }
        es.push_back(std::move(e));
    }
    return d;
}

} // namespace bench
