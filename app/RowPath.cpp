// RowPath.cpp - the entry path of a listing row.
#include "RowPath.h"

#include "Tablist.h"

#include <stdexcept>

std::string RowPath(const TTabList& list, std::int32_t row) {
    if (const auto* rows = dynamic_cast<const TPathRows*>(list.Rows())) {
        if (row < 0 || row >= list.Count()) throw std::out_of_range("List index out of bounds");
        return rows->Path(row);
    }
    return static_cast<const TFilePath*>(list.Object(row))->Path();
}
