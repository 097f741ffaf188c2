#pragma once
#include "cad/Status.h"
#include "cad/Tag.h"
#include <cstddef>
#include <string>

namespace cad {

// The groups of a DXF file (ASCII or binary), one at a time, read from the bytes in place.
// String values stay in the file's bytes (decoded once the code page is known); 999
// comments are passed over; the groups end after 0 EOF. Bounds are checked on every read.
class DxfTagCursor {
  public:
    DxfTagCursor(const char* data, std::size_t size);
    bool Binary() const { return m_binary; }
    // The next group into `t`; false at the end (Error() then says whether the data was bad).
    bool Next(Tag& t);
    const Status& Error() const { return m_status; }
    // Bytes read so far and still to read.
    std::size_t Done() const { return m_pos; }
    std::size_t Left() const { return m_size - m_pos; }

  private:
    bool NextAscii(Tag& t);
    bool NextBinary(Tag& t);
    template <class Cursor> bool BinaryGroup(Cursor& cur, Tag& t);
    bool Fail(Status s);

    const char* m_data;
    std::size_t m_size, m_pos = 0, m_line = 0;
    bool m_binary, m_shortCodes = false, m_done = false;
    char m_eol = '\n';
    Status m_status = Status::Ok();
};

} // namespace cad
