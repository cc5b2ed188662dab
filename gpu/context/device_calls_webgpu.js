// The WebGPU calls the GPU module imports (device_calls_webgpu.h): each one
// WebGPU call, or the few of one step, over objects kept in a table and
// named to the module by handle. Nothing is decided here; every failure is
// returned to the C++ as its 0, never thrown into the module.
//
// The calls that wait are async functions handed to `suspending` (the
// Asyncify driver, lib/asyncify.js): the module is suspended until they
// settle.
//
// `testing` (lib/gpu.js) lets a test make the device offer less than the
// adapter does (`limits`) and act on a submission (`beforeSubmit(encoder,
// device)`, `afterSubmit(device)`); it is empty otherwise.

const usageForStage = 0x4; // GPUShaderStage.COMPUTE
const noAdapter = 1;
const deviceRefused = 2;

function createTable() {
  const objects = [null];
  const free = [];
  return {
    add(object) {
      const handle = free.length > 0 ? free.pop() : objects.length;
      objects[handle] = object;
      return handle;
    },
    get(handle) {
      return objects[handle] ?? null;
    },
    remove(handle) {
      if (handle === 0 || objects[handle] == null) return null;
      const object = objects[handle];
      objects[handle] = null;
      free.push(handle);
      return object;
    },
    // Every object still held, for a module instance that is given up.
    drain() {
      const held = objects.filter((o) => o != null);
      objects.length = 1;
      free.length = 0;
      return held;
    },
  };
}

// The adapter devices come from: the one the page was given first, then a
// fresh one for each device after it (an adapter gives one device only).
export function createAdapterSource(gpu, adapter) {
  let held = { adapter, used: false };
  return {
    get current() {
      return held.adapter;
    },
    async take(fresh = false) {
      if (!fresh && !held.used) {
        held.used = true;
        return held.adapter;
      }
      const next = await gpu.requestAdapter({ powerPreference: 'high-performance' });
      if (next === null) return null;
      held = { adapter: next, used: true };
      return next;
    },
  };
}

// The adapter's name as the browser tells it.
export function adapterName(adapter) {
  const info = adapter.info ?? {};
  if (typeof info.description === 'string' && info.description !== '') return info.description;
  return [info.vendor, info.architecture, info.device].filter((part) => typeof part === 'string' && part !== '').join(' ') || 'WebGPU adapter';
}

export function createWebGpuCalls(host, { adapters, suspending, testing }) {
  const table = createTable();
  const text = new TextDecoder();

  const cString = (address) => {
    const bytes = host.u8;
    let end = address;
    while (bytes[end] !== 0) ++end;
    return text.decode(bytes.subarray(address, end));
  };
  const deviceOf = (handle) => table.get(handle);
  const bufferOf = (handle) => table.get(handle)?.buffer ?? null;

  async function requestDevice(adapter) {
    const wanted = ['maxBufferSize', 'maxStorageBufferBindingSize', 'maxComputeWorkgroupsPerDimension'];
    const requiredLimits = Object.fromEntries(wanted.map((name) => [name, adapter.limits[name]]));
    return adapter.requestDevice({ requiredLimits });
  }

  function writeLimits(address, device, status) {
    const view = new DataView(host.buffer, address, 32);
    const limits = device?.limits ?? {};
    const capped = (name) => Math.min(limits[name] ?? 0, testing.limits?.[name] ?? Infinity);
    view.setFloat64(0, capped('maxBufferSize'), true);
    view.setFloat64(8, capped('maxStorageBufferBindingSize'), true);
    view.setUint32(16, capped('maxComputeWorkgroupsPerDimension'), true);
    view.setUint32(20, limits.minUniformBufferOffsetAlignment ?? 256, true);
    view.setUint32(24, limits.minStorageBufferOffsetAlignment ?? 256, true);
    view.setUint32(28, status, true);
  }

  // Errors WebGPU reports of `work` (sync) on `device`, as a promise of
  // whether there were none. The scopes are pushed and popped here, so
  // they stay balanced whatever `work` does.
  function reported(device, work) {
    device.pushErrorScope('internal');
    device.pushErrorScope('out-of-memory');
    device.pushErrorScope('validation');
    let thrown = null;
    try {
      work();
    } catch (error) {
      thrown = error;
    }
    const scopes = [device.popErrorScope(), device.popErrorScope(), device.popErrorScope()];
    return Promise.all(scopes).then((errors) => thrown === null && errors.every((e) => e === null), () => false);
  }

  const imports = {
    velmoor_webgpu_describe_adapter(into, capacity) {
      const adapter = adapters.current;
      if (adapter == null) return 0;
      if (capacity === 0) return 1;
      const name = adapterName(adapter);
      const units = new Uint16Array(host.buffer, into >>> 0, capacity);
      const length = Math.min(name.length, capacity - 1);
      for (let i = 0; i < length; ++i) units[i] = name.charCodeAt(i);
      units[length] = 0;
      return 1;
    },

    velmoor_webgpu_request_device: suspending(async (limitsAddress) => {
      const address = limitsAddress >>> 0;
      let device = null;
      try {
        const adapter = await adapters.take();
        if (adapter === null) {
          writeLimits(address, null, noAdapter);
          return 0;
        }
        try {
          device = await requestDevice(adapter);
        } catch {
          // The adapter may have expired since it was given: once more with a fresh one.
          const fresh = await adapters.take(true);
          if (fresh === null) {
            writeLimits(address, null, noAdapter);
            return 0;
          }
          device = await requestDevice(fresh);
        }
      } catch {
        writeLimits(address, null, deviceRefused);
        return 0;
      }
      const record = { device, lost: false, faulted: false, pending: [] };
      device.lost.then(() => {
        record.lost = true;
      });
      device.addEventListener('uncapturederror', () => {
        record.faulted = true;
      });
      writeLimits(address, device, 0);
      return table.add(record);
    }, 0),

    velmoor_webgpu_create_shader_module(deviceHandle, source, length) {
      try {
        const code = text.decode(host.u8.subarray(source >>> 0, (source >>> 0) + length));
        return table.add({ module: deviceOf(deviceHandle).device.createShaderModule({ code }) });
      } catch {
        return 0;
      }
    },

    velmoor_webgpu_create_binding_layout(deviceHandle) {
      try {
        const entries = ['read-only-storage', 'storage', 'uniform'].map((type, binding) => ({ binding, visibility: usageForStage, buffer: { type } }));
        return table.add({ layout: deviceOf(deviceHandle).device.createBindGroupLayout({ entries }) });
      } catch {
        return 0;
      }
    },

    velmoor_webgpu_create_compute_pipeline: suspending(async (deviceHandle, layoutHandle, moduleHandle, entryPoint) => {
      try {
        const { device } = deviceOf(deviceHandle);
        const layout = device.createPipelineLayout({ bindGroupLayouts: [table.get(layoutHandle).layout] });
        const pipeline = await device.createComputePipelineAsync({
          layout,
          compute: { module: table.get(moduleHandle).module, entryPoint: cString(entryPoint >>> 0) },
        });
        return table.add({ pipeline });
      } catch {
        return 0;
      }
    }, 0),

    velmoor_webgpu_create_buffer: suspending(async (deviceHandle, bytes, usage) => {
      try {
        const { device } = deviceOf(deviceHandle);
        let buffer = null;
        const made = await reported(device, () => {
          buffer = device.createBuffer({ size: bytes, usage });
        });
        if (!made) {
          buffer?.destroy();
          return 0;
        }
        return table.add({ buffer });
      } catch {
        return 0;
      }
    }, 0),

    velmoor_webgpu_create_bind_group(deviceHandle, layoutHandle, b0, o0, s0, b1, o1, s1, b2, o2, s2) {
      try {
        const entries = [
          [b0, o0, s0],
          [b1, o1, s1],
          [b2, o2, s2],
        ].map(([buffer, offset, size], binding) => ({ binding, resource: { buffer: bufferOf(buffer), offset, size } }));
        return table.add({ group: deviceOf(deviceHandle).device.createBindGroup({ layout: table.get(layoutHandle).layout, entries }) });
      } catch {
        return 0;
      }
    },

    velmoor_webgpu_write_buffer(deviceHandle, bufferHandle, offset, data, bytes) {
      const record = deviceOf(deviceHandle);
      try {
        if (bytes > 0) record.device.queue.writeBuffer(bufferOf(bufferHandle), offset, host.buffer, data >>> 0, bytes);
      } catch {
        if (record !== null) record.faulted = true; // the submission that needs the data fails in its wait
      }
    },

    velmoor_webgpu_begin_commands(deviceHandle) {
      try {
        const owner = deviceOf(deviceHandle);
        const encoder = owner.device.createCommandEncoder();
        return table.add({ encoder, pass: encoder.beginComputePass(), pipeline: null, owner });
      } catch {
        return 0;
      }
    },

    velmoor_webgpu_dispatch(commandsHandle, pipelineHandle, groupHandle, groups) {
      const commands = table.get(commandsHandle);
      try {
        const pipeline = table.get(pipelineHandle).pipeline;
        if (commands.pipeline !== pipeline) commands.pass.setPipeline(pipeline);
        commands.pipeline = pipeline;
        commands.pass.setBindGroup(0, table.get(groupHandle).group);
        commands.pass.dispatchWorkgroups(groups);
      } catch {
        if (commands !== null) commands.owner.faulted = true; // its submission fails in its wait
      }
    },

    velmoor_webgpu_copy_after_pass(commandsHandle, source, destination, bytes) {
      const commands = table.get(commandsHandle);
      try {
        commands.pass.end();
        commands.pass = null;
        commands.encoder.copyBufferToBuffer(bufferOf(source), 0, bufferOf(destination), 0, bytes);
      } catch {
        if (commands !== null) commands.owner.faulted = true;
      }
    },

    velmoor_webgpu_submit(deviceHandle, commandsHandle) {
      const record = deviceOf(deviceHandle);
      const commands = table.remove(commandsHandle);
      if (record === null || commands === null) return 0;
      let submitted = false;
      const succeeded = reported(record.device, () => {
        commands.pass?.end();
        testing.beforeSubmit?.(commands.encoder, record.device);
        const list = commands.encoder.finish();
        record.device.queue.submit([list]);
        submitted = true;
      });
      record.pending.push(succeeded);
      try {
        testing.afterSubmit?.(record.device);
      } catch {
        record.faulted = true;
      }
      return submitted ? 1 : 0;
    },

    velmoor_webgpu_wait: suspending(async (deviceHandle, readbackHandle, into, bytes) => {
      const record = deviceOf(deviceHandle);
      const readback = bufferOf(readbackHandle);
      let mapped = false;
      try {
        const checks = record.pending;
        record.pending = [];
        const done = readback !== null ? readback.mapAsync(GPUMapMode.READ, 0, bytes).then(() => (mapped = true)) : record.device.queue.onSubmittedWorkDone();
        const [reports] = await Promise.all([Promise.all(checks), done]);
        if (record.lost || record.faulted || !reports.every(Boolean)) return 0;
        if (readback !== null) host.u8.set(new Uint8Array(readback.getMappedRange(0, bytes)), into >>> 0);
        return 1;
      } catch {
        return 0;
      } finally {
        if (mapped) readback.unmap();
      }
    }, 0),

    velmoor_webgpu_release(handle) {
      const object = table.remove(handle);
      try {
        object?.buffer?.destroy();
        object?.device?.destroy();
      } catch {
        // a destroyed device's objects are gone already
      }
    },
  };

  return {
    imports,
    // Destroys every device and buffer still held, for an instance given up.
    releaseAll() {
      for (const object of table.drain()) {
        try {
          object.buffer?.destroy();
          object.device?.destroy();
        } catch {
          // as above
        }
      }
    },
  };
}
