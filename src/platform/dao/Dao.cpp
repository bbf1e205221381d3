/*
 * Builds the engine's error by handing its number and description to the run-time error it
 * extends.
 */
#include "platform/dao/Dao.h"

namespace dao {

DaoError::DaoError(int number, const QString& description) : vb::RuntimeError(number, description)
{
}

}  // namespace dao
