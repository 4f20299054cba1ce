#pragma once

#include <unistd.h>

// Root writes into any folder: while this lives, the process acts as nobody.
class ActAsNobody
{
public:
    ActAsNobody()
    {
        if (::geteuid() == 0 && ::setegid(65534) == 0)
            m_switched = ::seteuid(65534) == 0;
    }
    ~ActAsNobody()
    {
        if (m_switched && ::seteuid(0) == 0)
            (void)::setegid(0);
    }
    ActAsNobody(const ActAsNobody &) = delete;
    ActAsNobody &operator=(const ActAsNobody &) = delete;

private:
    bool m_switched = false;
};
