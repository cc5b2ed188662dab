// velmoor-tags, the program: tool.h has what it does.
#include <cstdio>
#include <exception>

#include "tools/velmoor-tags/arguments.h"
#include "tools/velmoor-tags/tool.h"
#include "velmoor/gpu.h"

// What RunTool returns becomes the exit status; a std::exception that escapes it, or the
// conversion of the arguments, ends in one line on stderr and status 1.
int main(int argc, char** argv) {
  try {
    return velmoor::tools::RunTool(velmoor::tools::Utf8Arguments(argc, argv),
                                   {stdout, stderr, &VelmoorGpu_TopTags, &VelmoorGpu_SearchTagFiles});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmoor-tags: %s\n", e.what());
    return 1;
  }
}
