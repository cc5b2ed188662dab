/*
 * Dispatches a command line to write, show, query or help. Write parses a text file line by line
 * into a complete index image in memory and hands it to ReplaceFile only when all lines have been
 * accepted, so a bad line leaves the output untouched. Show loads an index and prints it as a
 * table, using the same record layout. Messages go to the context's `err` and results to its
 * `out`.
 */
#include "tools/velmoor-tags/tool.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cinttypes>
#include <fstream>

#include "gpu/tags/tag_index_format.h"
#include "tools/velmoor-tags/display_text.h"
#include "tools/velmoor-tags/file_names.h"
#include "tools/velmoor-tags/index_file.h"
#include "tools/velmoor-tags/query.h"
#include "tools/velmoor-tags/record_text.h"
#include "tools/velmoor-tags/replace_file.h"
#include "velmoor/gpu.h"

namespace velmoor::tools {
namespace {

// The two forms of the TAGS example are equal: tags 2 and 17 are 0x4 + 0x20000 = 0x20004.
constexpr const char* kUsage =
    "usage:\n"
    "  velmoor-tags write INPUT.txt OUT.vmgi    write a tag index file from text\n"
    "  velmoor-tags show FILE                   print a tag index file's header and records\n"
    "  velmoor-tags query [--engine E] [--threads N] [--budget B] FILE... TAGS K\n"
    "                                           the K records of all FILEs sharing most TAGS\n"
    "\n"
    "INPUT.txt holds one record per line; blank lines and '#' comments are skipped:\n"
    "  id=apple 0 2 17       tags as bit numbers 0..63, separated by spaces or commas\n"
    "  id=pear,0x8001,5      a hex mask (0x + up to 16 digits) adds all of its bits\n"
    "  3 4                   no id: the record's 16 free bytes stay zero\n"
    "  0x0                   a record with no tags\n"
    "An id is 1 to 16 printable ASCII characters without ',' or '#'.\n"
    "TAGS is a list in the same form, as one argument (\"2,17\" or 0x20004).\n"
    "A query lists the best records first: more shared tags first, then the earlier\n"
    "FILE, then the lower index. Options:\n"
    "  --engine gpu   score on the GPU, one search per FILE (the default)\n"
    "  --engine cpu   read and score on the processor's cores\n"
    "  --threads N    threads of --engine cpu (default: one per core)\n"
    "  --budget B     GPU memory each search of --engine gpu may use in bytes\n"
    "                 (16 per record; default: no limit)\n"
    "Every word before TAGS K is a FILE, so a budget is given with --budget only.\n";

int Write(const std::string& inputName, const std::string& outputName, const ToolContext& io) {
  const std::string shownInput = Printable(inputName);
  // Cleared so that a value left by an earlier call is not reported as the reason the open failed.
  errno = 0;
  std::ifstream in(NativePath(inputName), std::ios::binary);
  if (!in) {
    std::fprintf(io.err, "velmoor-tags: cannot open %s: %s\n", shownInput.c_str(), errno != 0 ? ErrnoText(errno).c_str() : "unknown error");
    return 1;
  }
  // Leaves room for the header, which is filled in at the end when the record count is known.
  std::vector<std::byte> bytes(kTagIndexHeaderSize);
  uint64_t count = 0;
  std::string line, error;
  // `number` counts blank and comment lines as well, so messages match what an editor shows.
  for (uint64_t number = 1; std::getline(in, line); ++number) {
    RecordLine record;
    if (!ParseRecordLine(line, record, error)) {
      std::fprintf(io.err, "velmoor-tags: %s line %" PRIu64 ": %s\n", shownInput.c_str(), number, error.c_str());
      return 1;
    }
    if (record.blank) continue;
    // Checked before adding and after blank lines are skipped, so exactly kTagIndexMaxRecords
    // records are accepted, even with comments after the last.
    if (count == kTagIndexMaxRecords) {
      std::fprintf(io.err, "velmoor-tags: %s line %" PRIu64 ": more than %" PRIu64 " records\n", shownInput.c_str(), number,
                   kTagIndexMaxRecords);
      return 1;
    }
    std::byte encoded[kTagIndexRecordSize];
    // The id takes the first 16 bytes of the record, where IdOf reads it back.
    std::copy(record.id.begin(), record.id.end(), reinterpret_cast<uint8_t*>(encoded));
    StoreLe64(encoded + kTagRecordMaskOffset, record.mask);
    bytes.insert(bytes.end(), encoded, encoded + kTagIndexRecordSize);
    ++count;
  }
  // getline stops both at the end of the file and on a read error. Without this check a partly
  // read input would be written as a complete index.
  if (in.bad()) {
    std::fprintf(io.err, "velmoor-tags: cannot read %s\n", shownInput.c_str());
    return 1;
  }
  if (count == 0) {
    std::fprintf(io.err, "velmoor-tags: %s has no records; a tag index holds at least one\n", shownInput.c_str());
    return 1;
  }
  // `bytes` has finished growing, so data() now points at its final storage.
  WriteTagIndexHeader(bytes.data(), count);
  if (!ReplaceFile(outputName, bytes, error)) {
    std::fprintf(io.err, "velmoor-tags: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(io.out, "%s: %" PRIu64 " records\n", Printable(outputName).c_str(), count);
  return 0;
}

// Copies the bytes out so that FormatId can take them as a RecordId. `record` must have at least
// 16 readable bytes.
RecordId IdOf(const std::byte* record) {
  RecordId id;
  std::copy(record, record + id.size(), reinterpret_cast<std::byte*>(id.data()));
  return id;
}

int Show(const std::string& name, const ToolContext& io) {
  IndexFile index;
  // Load is given the error stream, so no message is added here.
  if (!index.Load(name, io.err)) return 1;
  std::fprintf(io.out, "%s: tag index version %u, %" PRIu64 " records of %u bytes\n", Printable(name).c_str(), kTagIndexVersion,
               index.RecordCount(), kTagIndexRecordSize);
  // The widths match the row format below; the mask column is 18 wide for "0x" and 16 digits. An
  // id shown in hex takes 34 characters and pushes its row to the right, since %-16s pads but does
  // not cut.
  std::fprintf(io.out, "%10s  %-16s  %-18s  %s\n", "index", "id", "mask", "tags");
  for (uint64_t i = 0; i < index.RecordCount(); ++i) {
    const uint64_t mask = index.MaskAt(i);
    std::fprintf(io.out, "%10" PRIu64 "  %-16s  0x%016" PRIx64 "  %s\n", i, FormatId(IdOf(index.RecordAt(i))).c_str(), mask,
                 FormatTags(mask).c_str());
  }
  return 0;
}

}  // namespace

// A known command with the wrong number of words falls through to the usage text and status 2.
// Query is the exception: it gets whatever follows its name, even nothing, and its own status is
// returned.
int RunTool(const std::vector<std::string>& args, const ToolContext& context) {
  // An empty `args`, or one with the program name alone, gives an empty command that matches
  // nothing below.
  const std::string command = args.size() > 1 ? args[1] : "";
  if (command == "write" && args.size() == 4) return Write(args[2], args[3], context);
  if (command == "show" && args.size() == 3) return Show(args[2], context);
  // Stepping over two words is valid because a non-empty command means there are at least two.
  if (command == "query") return Query({args.begin() + 2, args.end()}, context);
  if (command == "help" || command == "--help" || command == "-h") {
    // Help that was asked for is a result, so it goes to `out` with status 0; the same text after
    // a wrong command line goes to `err`.
    std::fputs(kUsage, context.out);
    return 0;
  }
  std::fputs(kUsage, context.err);
  return 2;
}

}  // namespace velmoor::tools
