#pragma once
// A set-wise pass over one field of a table: every record's field set from
// another field of the same record in one UPDATE statement, the engine calling
// the caller's conversion for each record (registered as an SQL function), in
// the table's record order (the order of a table-type recordset without an
// index). It costs one statement where a recordset walk costs a seek, an edit
// and an update per record.
//
//     dao::SetField(db, "T", "TEMPFIELD", "F", [](const vb::Variant& v) {
//         return convert(v);                  // vb::Variant() leaves the record as it is
//     });
//
// The value the conversion answers is checked as Update checks a record's
// value (3349 when it does not fit the field's type, 3163 for a text longer
// than the field, 3315, 3314). The pass is atomic: an error, or an exception
// the conversion throws (it reaches the caller unchanged), leaves every record
// as it was. Inside a transaction of the database's workspace it is part of
// that transaction.

#include "platform/dao/Dao.h"

#include <functional>

namespace dao {

using FieldMap = std::function<vb::Variant(const vb::Variant& value)>;

// Sets `target` of every record of `table` to map(`source`); answers the
// number of records. 3078 for a missing table, 3265 for a missing field.
qint64 SetField(Database& db, const QString& table, const QString& target, const QString& source,
                const FieldMap& map);

} // namespace dao
