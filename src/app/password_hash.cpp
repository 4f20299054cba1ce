#include "password_hash.h"

#include <QByteArray>
#include <new>
#include <sodium.h>
#include <stdexcept>

namespace app {

namespace {

const QString HashMark = QStringLiteral("$argon2id$");

void initialiseSodium()
{
    // Safe to call more than once; only a failure to set up the library is an error.
    if (sodium_init() < 0)
        throw std::runtime_error("The password library could not be initialised");
}

// The typed password's bytes, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toUtf8())
    { }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

PasswordHash::PasswordHash(Cost cost)
    : m_operations(cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                             : crypto_pwhash_OPSLIMIT_MIN)
    , m_memoryBytes(cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                              : crypto_pwhash_MEMLIMIT_MIN)
{
    initialiseSodium();
}

QString PasswordHash::hash(const QString &password) const
{
    const SecretBytes secret(password);
    char stored[crypto_pwhash_STRBYTES];
    // Fails only when the memory for the hash cannot be had.
    if (crypto_pwhash_str_alg(stored, secret.data(), secret.size(), m_operations, m_memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::bad_alloc();
    return QString::fromLatin1(stored);
}

bool PasswordHash::matches(const QString &typed, const QString &stored)
{
    initialiseSodium();
    const SecretBytes secret(typed);
    if (isHashed(stored)) {
        const QByteArray text = stored.toLatin1();
        // A longer text is no string the library made; verify reads at most this much.
        if (text.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
            return false;
        return crypto_pwhash_str_verify(text.constData(), secret.data(), secret.size()) == 0;
    }
    const SecretBytes plain(stored);
    return plain.bytes().size() == secret.bytes().size()
        && sodium_memcmp(plain.data(), secret.data(), static_cast<size_t>(secret.size())) == 0;
}

bool PasswordHash::isHashed(const QString &stored)
{
    return stored.startsWith(HashMark);
}

} // namespace app
