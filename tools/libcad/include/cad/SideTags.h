#pragma once
#include "cad/Tag.h"
#include <initializer_list>
#include <memory>

namespace cad {

// Raw groups that most entities do not have (app data, extended data, groups the
// model does not hold): 8 bytes while empty, the list allocated on first use.
// Reads and grows like a Tags.
class SideTags {
  public:
    SideTags() = default;
    SideTags(Tags t) { *this = std::move(t); }
    SideTags(std::initializer_list<Tag> t) : SideTags(Tags(t)) {}
    SideTags(const SideTags& o) : m_p(o.empty() ? nullptr : std::make_unique<Tags>(*o.m_p)) {}
    SideTags(SideTags&&) noexcept = default;
    SideTags& operator=(const SideTags& o) {
        if (this != &o)
            m_p = o.empty() ? nullptr : std::make_unique<Tags>(*o.m_p);
        return *this;
    }
    SideTags& operator=(SideTags&&) noexcept = default;
    SideTags& operator=(Tags t) {
        m_p = t.empty() ? nullptr : std::make_unique<Tags>(std::move(t));
        return *this;
    }
    SideTags& operator=(std::initializer_list<Tag> t) { return *this = Tags(t); }

    const Tags& get() const { return m_p ? *m_p : Empty(); }
    operator const Tags&() const { return get(); }
    // The list itself, made when absent (for code that fills a Tags&).
    Tags& Mutable() {
        if (!m_p)
            m_p = std::make_unique<Tags>();
        return *m_p;
    }

    bool empty() const { return !m_p || m_p->empty(); }
    std::size_t size() const { return m_p ? m_p->size() : 0; }
    Tags::const_iterator begin() const { return get().begin(); }
    Tags::const_iterator end() const { return get().end(); }
    Tags::iterator begin() { return m_p ? m_p->begin() : Tags::iterator(); }
    Tags::iterator end() { return m_p ? m_p->end() : Tags::iterator(); }
    const Tag& operator[](std::size_t i) const { return (*m_p)[i]; }
    Tag& operator[](std::size_t i) { return (*m_p)[i]; }
    const Tag& front() const { return m_p->front(); }
    const Tag& back() const { return m_p->back(); }
    Tag& front() { return m_p->front(); }
    Tag& back() { return m_p->back(); }

    void push_back(Tag t) { Mutable().push_back(std::move(t)); }
    template <class... A> Tag& emplace_back(A&&... a) {
        return Mutable().emplace_back(std::forward<A>(a)...);
    }
    template <class It> void insert(Tags::const_iterator pos, It first, It last) {
        if (first == last)
            return;
        const auto at = pos - begin();
        Tags& t = Mutable();
        t.insert(t.begin() + at, first, last);
    }
    void insert(Tags::const_iterator pos, Tag v) {
        const auto at = pos - begin();
        Tags& t = Mutable();
        t.insert(t.begin() + at, std::move(v));
    }
    void insert(Tags::const_iterator pos, std::initializer_list<Tag> tags) {
        insert(pos, tags.begin(), tags.end());
    }
    template <class It> void assign(It first, It last) { *this = Tags(first, last); }
    Tags::iterator erase(Tags::const_iterator first, Tags::const_iterator last) {
        return m_p ? m_p->erase(first, last) : end();
    }
    Tags::iterator erase(Tags::const_iterator pos) { return m_p->erase(pos); }
    void reserve(std::size_t n) {
        if (n)
            Mutable().reserve(n);
    }
    void clear() { m_p.reset(); }

  private:
    static const Tags& Empty() {
        static const Tags empty;
        return empty;
    }
    std::unique_ptr<Tags> m_p;
};

} // namespace cad
