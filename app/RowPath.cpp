// RowPath.cpp - the entry path of a listing row.
#include "RowPath.h"

#include "Tablist.h"

const std::string& RowPath(const TTabList& list, std::int32_t row) {
    return static_cast<const TFilePath*>(list.Object(row))->Path();
}
