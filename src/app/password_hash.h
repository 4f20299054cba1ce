#pragma once

#include <QString>
#include <cstddef>

namespace app {

// The login password's stored form: an Argon2id string from libsodium, which carries its own
// salt and cost, and whose "$argon2id$" prefix tells it apart from a password kept as plain
// text by older settings files.
class PasswordHash
{
public:
    // What one hash costs. The program always hashes at Interactive; Minimum exists so that
    // tests can make many hashes quickly. Verifying takes the cost written in the stored text.
    enum class Cost { Interactive, Minimum };

    explicit PasswordHash(Cost cost = Cost::Interactive);

    // The stored form of the password exactly as typed, with a salt drawn afresh each time.
    QString hash(const QString &password) const;

    // Whether typed is the password that stored stands for: a hashed stored form is verified
    // against its own salt; anything else, the empty text included, is a plain value that must
    // match character for character.
    static bool matches(const QString &typed, const QString &stored);

    static bool isHashed(const QString &stored);

private:
    unsigned long long m_operations;
    std::size_t m_memoryBytes;
};

} // namespace app
