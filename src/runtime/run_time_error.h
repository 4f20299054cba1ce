#pragma once

#include "error_table.h"

#include <QString>
#include <stdexcept>

namespace runtime {

// A failure the user can be told about: a number from the error table and a message text.
// The detail, when given, replaces the table's text (the store says which file failed).
class RunTimeError : public std::runtime_error
{
public:
    explicit RunTimeError(ErrorNumber number, const QString &detail = QString());

    ErrorNumber number() const { return m_number; }
    int code() const { return static_cast<int>(m_number); }
    const QString &text() const { return m_text; }

private:
    ErrorNumber m_number;
    QString m_text;
};

} // namespace runtime
