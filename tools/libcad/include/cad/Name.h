#pragma once
#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace cad {

// A short text that many entities repeat (layer, linetype, plot style, material,
// colour-book name): one pointer to a copy kept once per process, so an entity
// pays 8 bytes and no allocation for it. Reads like a const std::string.
class Name {
  public:
    Name() : m_s(&Empty()) {}
    Name(std::string_view s) : m_s(Intern(s)) {}
    Name(const std::string& s) : Name(std::string_view(s)) {}
    Name(const char* s) : Name(std::string_view(s)) {}

    Name& operator=(std::string_view s) {
        m_s = Intern(s);
        return *this;
    }
    Name& operator=(const std::string& s) { return *this = std::string_view(s); }
    Name& operator=(const char* s) { return *this = std::string_view(s); }

    const std::string& str() const { return *m_s; }
    operator const std::string&() const { return *m_s; }
    operator std::string_view() const { return *m_s; }

    bool empty() const { return m_s->empty(); }
    std::size_t size() const { return m_s->size(); }
    std::size_t length() const { return m_s->size(); }
    const char* c_str() const { return m_s->c_str(); }
    const char* data() const { return m_s->data(); }
    std::string::const_iterator begin() const { return m_s->begin(); }
    std::string::const_iterator end() const { return m_s->end(); }
    char operator[](std::size_t i) const { return (*m_s)[i]; }
    char front() const { return m_s->front(); }
    char back() const { return m_s->back(); }
    std::size_t find(std::string_view s, std::size_t pos = 0) const { return m_s->find(s, pos); }
    std::size_t find(char c, std::size_t pos = 0) const { return m_s->find(c, pos); }
    std::string substr(std::size_t pos, std::size_t n = std::string::npos) const {
        return m_s->substr(pos, n);
    }
    bool starts_with(std::string_view s) const { return m_s->starts_with(s); }
    void clear() { m_s = &Empty(); }

    // Equal texts share one copy, so names compare by pointer.
    friend bool operator==(const Name& a, const Name& b) { return a.m_s == b.m_s; }
    friend bool operator==(const Name& a, std::string_view b) { return *a.m_s == b; }
    friend bool operator==(const Name& a, const std::string& b) { return *a.m_s == b; }
    friend bool operator==(const Name& a, const char* b) { return *a.m_s == b; }
    friend std::strong_ordering operator<=>(const Name& a, const Name& b) {
        return *a.m_s <=> *b.m_s;
    }
    friend std::string operator+(const Name& a, std::string_view b) {
        return *a.m_s + std::string(b);
    }
    friend std::string operator+(std::string_view a, const Name& b) {
        return std::string(a) + *b.m_s;
    }
    friend std::string operator+(const Name& a, const char* b) { return *a.m_s + b; }
    friend std::string operator+(const char* a, const Name& b) { return a + *b.m_s; }
    friend std::string operator+(const std::string& a, const Name& b) { return a + *b.m_s; }
    friend std::string operator+(const Name& a, const std::string& b) { return *a.m_s + b; }

    friend std::ostream& operator<<(std::ostream& os, const Name& n) { return os << *n.m_s; }

  private:
    static const std::string& Empty();
    static const std::string* Intern(std::string_view s);
    const std::string* m_s;
};

} // namespace cad

template <> struct std::hash<cad::Name> {
    std::size_t operator()(const cad::Name& n) const noexcept {
        return std::hash<std::string_view>()(n);
    }
};
