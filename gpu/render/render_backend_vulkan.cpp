// The Vulkan pass of the command renderer, in the order of the Direct3D 12
// backend: back from copy source, clear, barrier, draw, barrier, copy to the
// readback buffer, submit, fence wait.
//
// Two device limits shape it. One dispatch holds at most 65,535 groups, so
// the clear runs in slices of 16,776,960 pixels, each with its own view and
// constants (w = slice pixels, h = 1). One storage view covers at most
// maxStorageBufferRange bytes (128 MiB on the software device), so a surface
// larger than that is drawn in bands of whole rows (gpu/render/band_plan.h),
// one submission each, the commands moved into each band on the CPU.
//
// Commands the render keeps off the GPU (gpu/render/withheld_commands.h,
// which also withholds every command a band cannot restate) keep kind 0 in
// every band's moved copy too.
#include "gpu/render/render_backend.h"

#include <algorithm>

#include "gpu/context/render_device_vulkan.h"
#include "gpu/render/band_plan.h"
#include "gpu/render/clear_plan.h"

namespace velmoor {
namespace {

constexpr uint64_t kClearSliceBytes = uint64_t{kMaxGroupsPerDispatch} * kClearGroupSize * 4;

void WriteConstants(RenderDevice& d, uint32_t region, const FrameConstants& constants) {
  auto* base = static_cast<unsigned char*>(d.frameConstants.mapping);
  *reinterpret_cast<FrameConstants*>(base + ConstantRegionOffset(d, region)) = constants;
}

bool BeginList(RenderDevice& d) {
  if (vkResetCommandPool(d.device, d.commandPool, 0) != VK_SUCCESS) return false;
  auto begin = VulkanInfo<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  return vkBeginCommandBuffer(d.commandList, &begin) == VK_SUCCESS;
}

// Submits the recorded list and waits for it to finish.
FrameOutcome SubmitAndWait(RenderDevice& d) {
  if (vkEndCommandBuffer(d.commandList) != VK_SUCCESS) return FrameOutcome::kFailedBeforeSubmit;
  if (vkResetFences(d.device, 1, &d.fence) != VK_SUCCESS) return FrameOutcome::kFailedBeforeSubmit;
  if (!FlushHostWrites(d.device, d.commandBuffer) || !FlushHostWrites(d.device, d.frameConstants)) return FrameOutcome::kFailedBeforeSubmit;
  auto submit = VulkanInfo<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &d.commandList;
  // From here the work may be running: any failure leaves the device to be released.
  if (vkQueueSubmit(d.queue, 1, &submit, d.fence) != VK_SUCCESS) return FrameOutcome::kFailedAfterSubmit;
  if (vkWaitForFences(d.device, 1, &d.fence, VK_TRUE, UINT64_MAX) != VK_SUCCESS) return FrameOutcome::kFailedAfterSubmit;
  return FrameOutcome::kDone;
}

// Band b > 0 views the pixels from its top row; written only when the geometry changes.
void WriteBandViews(RenderDevice& d, uint32_t width, uint32_t height, const BandPlan& plan) {
  if (d.bandViewsWidth == width && d.bandViewsHeight == height) return;
  const uint64_t rowBytes = uint64_t{width} * 4;
  for (uint32_t band = 1; band < plan.count; ++band) {
    const uint32_t top = band * plan.rowsPerBand;
    const uint32_t rows = std::min(plan.rowsPerBand, height - top);
    WriteBufferBinding(d.device, d.bandSets[band], 1, d.pixelBuffer.buffer, rowBytes * top, rowBytes * rows);
  }
  d.bandViewsWidth = width;
  d.bandViewsHeight = height;
}

void RecordDraw(RenderDevice& d, uint32_t band, uint32_t commandCount) {
  vkCmdBindPipeline(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, d.drawPipeline);
  vkCmdBindDescriptorSets(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, d.pipelineLayout, 0, 1, &d.bandSets[band], 0, nullptr);
  vkCmdDispatch(d.commandList, (commandCount + kDrawGroupSize - 1) / kDrawGroupSize, 1, 1);
}

void RecordCopyOut(RenderDevice& d, uint64_t bytes) {
  RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                      VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
  const VkBufferCopy region{0, 0, bytes};
  vkCmdCopyBuffer(d.commandList, d.pixelBuffer.buffer, d.readbackBuffer.buffer, 1, &region);
  RecordBufferBarrier(d.commandList, d.readbackBuffer.buffer, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_HOST_READ_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT);
}

}  // namespace

LoopLimit DeviceLoopLimit(const RenderDevice& d) noexcept { return d.loopLimit; }

uint64_t DeviceViewBytes(const RenderDevice& d) noexcept { return d.maxViewBytes; }

bool CreateCommandBuffer(RenderDevice& d, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  if (!CreateVulkanBuffer(d.device, d.adapter.memory, bytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, MemoryUse::kUpload, d.commandBuffer))
    return false;
  for (VkDescriptorSet set : d.clearSets) WriteBufferBinding(d.device, set, 0, d.commandBuffer.buffer, 0, bytes);
  for (VkDescriptorSet set : d.bandSets) WriteBufferBinding(d.device, set, 0, d.commandBuffer.buffer, 0, bytes);
  *mapping = d.commandBuffer.mapping;
  return true;
}

void ReleaseCommandBuffer(RenderDevice& d) noexcept { DestroyVulkanBuffer(d.device, d.commandBuffer); }

bool CreatePixelBuffers(RenderDevice& d, uint64_t bytes, void** readbackMapping) {
  *readbackMapping = nullptr;
  if (!CreateVulkanBuffer(d.device, d.adapter.memory, bytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                          MemoryUse::kDeviceLocal, d.pixelBuffer) ||
      !CreateVulkanBuffer(d.device, d.adapter.memory, bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, MemoryUse::kReadback, d.readbackBuffer)) {
    ReleasePixelBuffers(d);
    return false;
  }
  d.pixelBytes = bytes;
  for (uint32_t slice = 0; slice < kMaxClearSlices && slice * kClearSliceBytes < bytes; ++slice) {
    const uint64_t offset = slice * kClearSliceBytes;
    WriteBufferBinding(d.device, d.clearSets[slice], 1, d.pixelBuffer.buffer, offset, std::min(kClearSliceBytes, bytes - offset));
  }
  WriteBufferBinding(d.device, d.bandSets[0], 1, d.pixelBuffer.buffer, 0, std::min(bytes, d.maxViewBytes));
  d.bandViewsWidth = d.bandViewsHeight = 0;
  *readbackMapping = d.readbackBuffer.mapping;
  return true;
}

void ReleasePixelBuffers(RenderDevice& d) noexcept {
  DestroyVulkanBuffer(d.device, d.pixelBuffer);
  DestroyVulkanBuffer(d.device, d.readbackBuffer);
  d.pixelBytes = 0;
  d.bandViewsWidth = d.bandViewsHeight = 0;
}

FrameOutcome RunFrame(RenderDevice& d, const FrameParams& frame, uint64_t& fenceValue) {
  const uint64_t pixelCount = uint64_t{frame.width} * frame.height;
  const uint64_t surfaceBytes = pixelCount * 4;
  const BandPlan& plan = frame.rule->bands;
  const uint32_t slices = DispatchSliceCount(pixelCount, kClearGroupSize);
  if (plan.count == 0 || plan.count > kMaxDrawBands || slices > kMaxClearSlices || surfaceBytes > d.pixelBytes)
    return FrameOutcome::kFailedBeforeSubmit;
  auto* uploaded = static_cast<DrawCommand*>(d.commandBuffer.mapping);
  if (plan.count > 1) WriteBandViews(d, frame.width, frame.height, plan);

  for (uint32_t slice = 0; slice < slices; ++slice)
    WriteConstants(d, slice, {DispatchSliceAt(pixelCount, kClearGroupSize, slice).count, 1, frame.commandCount, frame.background});
  for (uint32_t band = 0; band < plan.count; ++band) {
    const uint32_t rows = std::min(plan.rowsPerBand, frame.height - band * plan.rowsPerBand);
    WriteConstants(d, BandConstantRegion(band), {frame.width, rows, frame.commandCount, frame.background});
  }

  if (!BeginList(d)) return FrameOutcome::kFailedBeforeSubmit;
  if (frame.pixelsInCopySource)
    RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT,
                        VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT);
  vkCmdBindPipeline(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, d.clearPipeline);
  for (uint32_t slice = 0; slice < slices; ++slice) {
    vkCmdBindDescriptorSets(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, d.pipelineLayout, 0, 1, &d.clearSets[slice], 0, nullptr);
    vkCmdDispatch(d.commandList, DispatchSliceAt(pixelCount, kClearGroupSize, slice).groups, 1, 1);
  }
  // The draw pass sees the whole cleared surface, in this submission and the later bands'.
  RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_SHADER_WRITE_BIT,
                      VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                      VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT);
  RecordDraw(d, 0, frame.commandCount);
  if (plan.count == 1) RecordCopyOut(d, surfaceBytes);
  ++fenceValue;
  FrameOutcome outcome = SubmitAndWait(d);

  for (uint32_t band = 1; band < plan.count && outcome == FrameOutcome::kDone; ++band) {
    const uint32_t top = band * plan.rowsPerBand;
    // A command that cannot move is withheld, so what it leaves in its slot is set to kind 0 below.
    for (uint32_t i = 0; i < frame.commandCount; ++i) MoveCommandIntoBand(frame.commands[i], top, frame.height, uploaded[i]);
    WithholdAgain(*frame.withheld, frame.commands, uploaded, frame.commandCount, *frame.rule);
    // A failure now comes after work was submitted, even though that work has finished.
    if (!BeginList(d)) return FrameOutcome::kFailedAfterSubmit;
    RecordDraw(d, band, frame.commandCount);
    if (band + 1 == plan.count) RecordCopyOut(d, surfaceBytes);
    outcome = SubmitAndWait(d);
    if (outcome == FrameOutcome::kFailedBeforeSubmit) outcome = FrameOutcome::kFailedAfterSubmit;
  }
  if (outcome != FrameOutcome::kDone) return outcome;
  return InvalidateForHostReads(d.device, d.readbackBuffer) ? FrameOutcome::kDone : FrameOutcome::kFailedAfterSubmit;
}

}  // namespace velmoor
