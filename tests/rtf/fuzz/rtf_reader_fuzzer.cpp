// libFuzzer target: any input must be read, and the document written, without a crash, hang,
// sanitizer report or unbounded memory.

#include "fuzz_document.h"

#include "rtf/rtf_writer.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    rtffuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument document;
    rtffuzz::read(data, size, &document);
    rtf::RtfWriter::write(document);
    return 0;
}
