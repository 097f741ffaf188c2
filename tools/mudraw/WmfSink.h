#pragma once

#include "DibSink.h"

namespace mudraw {

// Windows metafile holding the page as one bitmap record stretched over the
// whole picture: one record renders alike in every metafile reader.
class WmfSink : public DibSink {
  public:
    using DibSink::DibSink;
    // Why a metafile of this size cannot be written ("" when it can).
    static std::string Refusal(int width, int height);

  protected:
    std::string Header(int width, int height) const override;
    std::string Trailer() const override;
};

} // namespace mudraw
