#pragma once

namespace store {

class Connection;

// One write transaction. It takes the write lock when it begins, so that waiting for another
// writer happens under the busy timeout instead of failing at the first write; it rolls back
// unless committed.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection &m_connection;
    bool m_open = true;
};

} // namespace store
