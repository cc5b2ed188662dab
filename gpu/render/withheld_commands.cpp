#include "gpu/render/withheld_commands.h"

#include "gpu/render/cpu_command_draw.h"
#include "gpu/render/shader_loop_passes.h"

namespace velmoor {

bool OverPassBudget(const DrawCommand& c, uint32_t w, uint32_t h, uint64_t budget) { return ShaderLoopPasses(c, w, h) > budget; }

uint32_t WithholdOverBudget(const DrawCommand* commands, DrawCommand* uploaded, uint32_t count, uint32_t w, uint32_t h, uint64_t budget) {
  if (budget == kNoPassBudget) return 0;
  uint32_t withheld = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!OverPassBudget(commands[i], w, h, budget)) continue;
    uploaded[i].kind = 0;
    ++withheld;
  }
  return withheld;
}

void DrawWithheldCommands(const DrawCommand* commands, uint32_t count, uint32_t w, uint32_t h, uint64_t budget, uint32_t* surface) {
  for (uint32_t i = 0; i < count; ++i)
    if (OverPassBudget(commands[i], w, h, budget)) DrawCommandOnCpu(commands[i], surface, w, h);
}

}  // namespace velmoor
