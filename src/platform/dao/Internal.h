#pragma once
// Everything inside the database layer, for the tests and benchmarks that
// reach past the interface. The layer's own files include only the headers
// of the concerns they use: values (SqlValues.h), statements (Statements.h),
// the catalog's definitions (CatalogInfo.h), the connection (Connection.h)
// and the objects behind the handles (Objects.h).

#include "platform/dao/Objects.h"
