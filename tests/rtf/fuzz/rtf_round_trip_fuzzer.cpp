// libFuzzer target, differential: whatever the reader makes of any input, the writer's RTF of
// it reads back to the same text, character formatting and pictures. A difference aborts, so
// that libFuzzer keeps the input.

#include "document_description.h"
#include "fuzz_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    rtffuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument document;
    rtffuzz::read(data, size, &document);
    const QStringList first = rtftest::describe(document);
    const QStringList second = rtftest::describeAfterRoundTrip(document);
    if (first == second)
        return 0;
    for (qsizetype i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (first.value(i) != second.value(i)) {
            std::fprintf(stderr, "written RTF reads back differently, line %lld:\n%s\n%s\n",
                         static_cast<long long>(i), qPrintable(first.value(i)),
                         qPrintable(second.value(i)));
            break;
        }
    }
    std::abort();
}
