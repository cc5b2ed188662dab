// The monotonic clock the module's pacing reads (system_counter_wasm.cpp):
// performance.now(), in browsers and in Node alike.
export function createClock() {
  return { imports: { velmoor_clock_milliseconds: () => performance.now() } };
}
