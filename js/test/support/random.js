// A small seeded generator, so every run draws the same cases and a failure
// names the seed that shows it.
export function generator(seed) {
  let s = seed >>> 0 || 1;
  const next = () => {
    // xorshift32
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s;
  };
  return {
    next,
    // An integer in [lo, hi] (inclusive, at most 2^32 apart).
    between: (lo, hi) => lo + Math.floor((next() / 4294967296) * (hi - lo + 1)),
    pick: (values) => values[Math.floor((next() / 4294967296) * values.length)],
    chance: (p) => next() / 4294967296 < p,
  };
}
