// TabRows.h - rows that a TTabList shows without holding them: their owner answers the count,
// and each row's text and object when the list asks for them.
#ifndef ARCWELL_TABROWS_H
#define ARCWELL_TABROWS_H

#include <cstdint>
#include <string>

// The rows of a list, kept by their owner. The list asks only for rows 0 to Count() - 1, and
// only for those it draws, measures or is asked about, so that a million rows cost their
// owner what it keeps, not a string per row. After a change of the rows, the owner tells the
// list with TTabList::RowsReset before control returns to the event loop.
class TTabRows {
public:
    virtual ~TTabRows() = default;
    virtual std::int32_t Count() const = 0;
    // The tab-separated fields of row (UTF-8).
    virtual std::string Text(std::int32_t row) const = 0;
    // The object attached to row, as TTabList::Object answers it.
    virtual void* Object(std::int32_t row) const = 0;
};

#endif
