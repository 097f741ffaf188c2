#pragma once

#include "DibSink.h"

namespace mudraw {

// Windows bitmap, 24 bits a pixel.
class BmpSink : public DibSink {
  public:
    using DibSink::DibSink;
    // Why a bitmap of this size cannot be written ("" when it can).
    static std::string Refusal(int width, int height);

  protected:
    std::string Header(int width, int height) const override;
};

} // namespace mudraw
