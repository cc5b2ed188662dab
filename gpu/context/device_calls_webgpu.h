// The WebGPU calls of the GPU module, made by JavaScript (device_calls_webgpu.js)
// over objects it keeps in a table and names by handle: 0 is no object. Each
// is one WebGPU call or the few that make one step, and none decides
// anything: what to create, when, and what a failure means is the C++'s.
//
// WebGPU reports most failures late, through promises. The calls marked
// "waits" return only once WebGPU has answered: the module is suspended
// meanwhile (Asyncify), so the C++ reads on as if the call blocked, as the
// native backends' calls do. Only those calls wait, and only the functions
// that lead to them are instrumented to be suspended.
//
// Sizes and offsets in bytes are passed as doubles (exact below 2^53): the
// largest WebGPU buffer is far below that.
#pragma once

#include <cstdint>

namespace velmoor {

// The limits a device was given, as far as the planner and the buffers need
// them; `status` says why there is no device.
struct WebGpuDeviceLimits {
  double maxBufferSize;
  double maxStorageBufferBindingSize;
  uint32_t maxComputeWorkgroupsPerDimension;
  uint32_t minUniformBufferOffsetAlignment;
  uint32_t minStorageBufferOffsetAlignment;
  uint32_t status;  // a WebGpuDeviceStatus
};

enum WebGpuDeviceStatus : uint32_t {
  kWebGpuDeviceReady = 0,
  kWebGpuNoAdapter = 1,      // the browser gives no adapter
  kWebGpuDeviceRefused = 2,  // the adapter gave no device
};

// GPUBufferUsage flags, as WebGPU numbers them.
enum WebGpuBufferUsage : uint32_t {
  kWebGpuMapRead = 0x0001,
  kWebGpuCopySource = 0x0004,
  kWebGpuCopyDestination = 0x0008,
  kWebGpuUniform = 0x0040,
  kWebGpuStorage = 0x0080,
};

}  // namespace velmoor

extern "C" {

// Writes the description of the adapter the next device would come from
// into `into` (UTF-16, terminated, at most `capacity` code units): 1, or 0
// when the page holds no adapter. Does not wait.
int32_t velmoor_webgpu_describe_adapter(char16_t* into, uint32_t capacity);

// A device of a fresh adapter (requestAdapter, then requestDevice asking for
// the adapter's largest buffer, storage view and dispatch limits), its
// limits written to *limits: its handle, or 0 with limits->status saying
// why. Waits.
uint32_t velmoor_webgpu_request_device(velmoor::WebGpuDeviceLimits* limits);

// A shader module of `length` bytes of WGSL (no terminator needed).
uint32_t velmoor_webgpu_create_shader_module(uint32_t device, const char* wgsl, uint32_t length);

// The binding layout both shaders share: binding 0 read-only storage,
// 1 storage, 2 uniform, for the compute stage.
uint32_t velmoor_webgpu_create_binding_layout(uint32_t device);

// A compute pipeline of `entryPoint` (terminated) over one group of the
// binding layout: its handle, or 0 when WebGPU refuses it. Waits.
uint32_t velmoor_webgpu_create_compute_pipeline(uint32_t device, uint32_t bindingLayout, uint32_t shaderModule, const char* entryPoint);

// A buffer of exactly `bytes` with the WebGpuBufferUsage flags `usage`: its
// handle, or 0 when WebGPU could not make it. Waits.
uint32_t velmoor_webgpu_create_buffer(uint32_t device, double bytes, uint32_t usage);

// A bind group of the binding layout: bindings 0, 1 and 2 view `bytes` of
// their buffer from `offset`.
uint32_t velmoor_webgpu_create_bind_group(uint32_t device, uint32_t bindingLayout, uint32_t buffer0, double offset0, double bytes0,
                                          uint32_t buffer1, double offset1, double bytes1, uint32_t buffer2, double offset2, double bytes2);

// queue.writeBuffer: `bytes` of the module's memory at `data` into the
// buffer from `offset`, in queue order with the submissions.
void velmoor_webgpu_write_buffer(uint32_t device, uint32_t buffer, double offset, const void* data, double bytes);

// A command encoder with one compute pass open.
uint32_t velmoor_webgpu_begin_commands(uint32_t device);
// One dispatch of `groups` x 1 x 1 workgroups in the open compute pass.
void velmoor_webgpu_dispatch(uint32_t commands, uint32_t pipeline, uint32_t bindGroup, uint32_t groups);
// Ends the compute pass and copies `bytes` from the start of one buffer to
// the start of another.
void velmoor_webgpu_copy_after_pass(uint32_t commands, uint32_t source, uint32_t destination, double bytes);
// Ends the compute pass if open, finishes the encoder and submits it to the
// device's queue; the encoder's handle is gone afterwards. 1, or 0 when it
// could not be submitted.
int32_t velmoor_webgpu_submit(uint32_t device, uint32_t commands);

// Waits until the device's queue has done its submitted work: 1 when all of
// it succeeded, 0 when the device was lost or WebGPU reported an error for
// it. With a `readback` buffer (MAP_READ), it is then mapped and its first
// `bytes` copied to `into` in the module's memory, only on success. Waits.
int32_t velmoor_webgpu_wait(uint32_t device, uint32_t readback, void* into, double bytes);

// Destroys the object (a buffer's memory, a device and everything of it)
// and frees its handle; 0 is ignored.
void velmoor_webgpu_release(uint32_t handle);

}  // extern "C"
