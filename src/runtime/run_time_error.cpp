/*
 * Both what() and text() carry the detail, or the table's text when the detail is empty.
 */
#include "run_time_error.h"

namespace runtime {

RunTimeError::RunTimeError(ErrorNumber number, const QString &detail)
    : std::runtime_error((detail.isEmpty() ? errorText(number) : detail).toStdString())
    , m_number(number)
    , m_text(detail.isEmpty() ? errorText(number) : detail)
{ }

} // namespace runtime
