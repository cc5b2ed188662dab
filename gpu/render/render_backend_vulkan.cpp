// The Vulkan pass of the command renderer, in the order of the Direct3D 12
// backend: back from copy source, clear, barrier, draw, barrier, copy to the
// readback buffer, submit, fence wait. The frame plan (frame_plan.h) says
// which passes each submission has; every pass has its own descriptor set
// and constants region, since a storage view is a descriptor here.
#include "gpu/context/render_device_vulkan.h"
#include "gpu/render/render_backend.h"

namespace velmoor {
namespace {

void WriteConstants(RenderDevice& d, uint32_t pass, const FrameConstants& constants) {
  auto* base = static_cast<unsigned char*>(d.frameConstants.mapping);
  *reinterpret_cast<FrameConstants*>(base + ConstantRegionOffset(d, pass)) = constants;
}

// Descriptor writes only when the plan's view of the pass changes: a steady frame writes none.
void WritePixelView(RenderDevice& d, uint32_t pass, uint64_t firstByte, uint64_t bytes) {
  if (d.passViewFirstByte[pass] == firstByte && d.passViewBytes[pass] == bytes) return;
  WriteBufferBinding(d.device, d.passSets[pass], 1, d.pixelBuffer.buffer, firstByte, bytes);
  d.passViewFirstByte[pass] = firstByte;
  d.passViewBytes[pass] = bytes;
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

void RecordCopyOut(RenderDevice& d, uint64_t bytes) {
  RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_SHADER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                      VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
  const VkBufferCopy region{0, 0, bytes};
  vkCmdCopyBuffer(d.commandList, d.pixelBuffer.buffer, d.readbackBuffer.buffer, 1, &region);
  RecordBufferBarrier(d.commandList, d.readbackBuffer.buffer, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_HOST_READ_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT);
}

}  // namespace

// The software device's loop limit is the tighter of its two limits; a
// hardware device has only the work limit.
FrameLimits DeviceFrameLimits(const RenderDevice& d) noexcept {
  return {kMaxGroupsPerDispatch, d.maxViewBytes, d.loopLimit, kHardwareWorkPerThread};
}

bool CreateCommandBuffer(RenderDevice& d, uint64_t bytes, void** mapping) {
  *mapping = nullptr;
  if (!CreateVulkanBuffer(d.device, d.adapter.memory, bytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, MemoryUse::kUpload, d.commandBuffer))
    return false;
  for (VkDescriptorSet set : d.passSets) WriteBufferBinding(d.device, set, 0, d.commandBuffer.buffer, 0, bytes);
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
  *readbackMapping = d.readbackBuffer.mapping;
  return true;
}

void ReleasePixelBuffers(RenderDevice& d) noexcept {
  DestroyVulkanBuffer(d.device, d.pixelBuffer);
  DestroyVulkanBuffer(d.device, d.readbackBuffer);
  for (uint64_t& bytes : d.passViewBytes) bytes = 0;  // the views named the buffer just gone
  d.pixelsInCopySource = false;
}

FrameOutcome RunSubmission(RenderDevice& d, const FramePlan& plan, uint32_t index) {
  const FrameSubmission& submission = plan.submissions[index];
  const bool last = index + 1 == plan.submissionCount;
  // The earlier submissions have finished, so their sets may be rewritten.
  for (uint32_t pass = submission.firstPass; pass < submission.firstPass + submission.passCount; ++pass) {
    WritePixelView(d, pass, plan.passes[pass].viewFirstByte, plan.passes[pass].viewBytes);
    WriteConstants(d, pass, plan.passes[pass].constants);
  }

  if (!BeginList(d)) return FrameOutcome::kFailedBeforeSubmit;
  if (index == 0 && d.pixelsInCopySource)
    RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_TRANSFER_READ_BIT, VK_ACCESS_SHADER_WRITE_BIT,
                        VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT);
  bool clearRecorded = false;
  VkPipeline bound = VK_NULL_HANDLE;
  for (uint32_t pass = submission.firstPass; pass < submission.firstPass + submission.passCount; ++pass) {
    const bool clear = plan.passes[pass].kind == FramePassKind::kClear;
    if (!clear && clearRecorded) {
      // The draw pass sees the whole cleared surface, in this submission and the later bands'.
      RecordBufferBarrier(d.commandList, d.pixelBuffer.buffer, VK_ACCESS_SHADER_WRITE_BIT,
                          VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                          VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT);
      clearRecorded = false;
    }
    clearRecorded |= clear;
    const VkPipeline pipeline = clear ? d.clearPipeline : d.drawPipeline;
    if (pipeline != bound) vkCmdBindPipeline(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
    bound = pipeline;
    vkCmdBindDescriptorSets(d.commandList, VK_PIPELINE_BIND_POINT_COMPUTE, d.pipelineLayout, 0, 1, &d.passSets[pass], 0, nullptr);
    vkCmdDispatch(d.commandList, plan.passes[pass].groupCount, 1, 1);
  }
  if (last) RecordCopyOut(d, plan.surfaceBytes);
  const FrameOutcome outcome = SubmitAndWait(d);
  if (outcome != FrameOutcome::kDone) return outcome;
  if (last && !InvalidateForHostReads(d.device, d.readbackBuffer)) return FrameOutcome::kFailedAfterSubmit;
  d.pixelsInCopySource = last;
  return FrameOutcome::kDone;
}

}  // namespace velmoor
