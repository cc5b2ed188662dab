// Tag index files held by JavaScript, read by the module's processor scan
// (tag_sources_wasm.h) one chunk at a time through velmoor_tag_source_read:
// each read is one copy from the source's bytes into the module's memory.
export function createTagSources(host) {
  let sources = null;
  return {
    imports: {
      velmoor_tag_source_read(source, offset, into, bytes) {
        const held = sources?.[source];
        if (held === undefined || offset + bytes > held.length) return 0;
        host.u8.set(held.subarray(offset, offset + bytes), into >>> 0);
        return 1;
      },
    },
    // Runs `scan` with `list` (Uint8Arrays) as the sources it reads.
    during(list, scan) {
      sources = list;
      try {
        return scan();
      } finally {
        sources = null;
      }
    },
  };
}
