// Calls of a module built with Asyncify whose imports wait on promises: an
// import made with `suspending` starts its async work and unwinds the
// module's stack into a block of its memory; `call` awaits the work, then
// calls the export again, which rewinds to where it was and takes the
// result as the import's return value. To the C++ the import just blocked.
//
// One call may be suspended at a time (the block holds one stack), so the
// package runs the module's waiting calls one after another (lib/gpu.js);
// calls that never wait may run meanwhile.

const normal = 0;
const unwinding = 1;
const rewinding = 2;

// Room for the locals of the suspended functions (a few hundred bytes
// today; the frames themselves stay on the module's own stack).
const blockBytes = 16384;

export function createAsyncify(host) {
  let block = 0;
  let work = null;
  let resumed = 0;
  let inCall = false;

  function exportsWithState() {
    const exports = host.exports;
    if (typeof exports.asyncify_get_state !== 'function') throw new Error('the module was not built with Asyncify');
    return exports;
  }

  return {
    imports: {},

    // An import of `start` (an async function of the import's arguments
    // resolving to its return value); `failed` is returned when it rejects.
    suspending(start, failed) {
      return (...args) => {
        const exports = host.exports;
        if (exports.asyncify_get_state() === rewinding) {
          exports.asyncify_stop_rewind();
          const value = resumed;
          resumed = 0;
          return value;
        }
        // Only a call made through `call` can be suspended.
        if (!inCall) return failed;
        work = Promise.resolve()
          .then(() => start(...args))
          .catch(() => failed);
        const words = host.u32;
        words[block >>> 2] = block + 8; // where the unwound stack is written
        words[(block >>> 2) + 1] = block + blockBytes; // and where its room ends
        exports.asyncify_start_unwind(block);
        return 0;
      };
    },

    // Calls export `name` to its end, through any number of waits.
    async call(name, ...args) {
      const exports = exportsWithState();
      if (inCall) throw new Error('a waiting call of the module is already running');
      if (block === 0) {
        block = host.allocate(blockBytes);
        if (block === 0) throw new RangeError('the module has no memory left');
      }
      inCall = true;
      try {
        let result = exports[name](...args);
        while (exports.asyncify_get_state() === unwinding) {
          exports.asyncify_stop_unwind();
          resumed = await work;
          work = null;
          exports.asyncify_start_rewind(block);
          result = exports[name](...args);
        }
        if (exports.asyncify_get_state() !== normal) throw new Error('the module was left suspended');
        return result;
      } finally {
        inCall = false;
      }
    },
  };
}
