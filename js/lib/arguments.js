// The checks every call makes of its JavaScript arguments before anything
// reaches the module: a wrong type is a TypeError, a number the C argument
// cannot hold a RangeError. What the library itself refuses (a count above
// its limit, a size out of range, an unsupported command) is left to it and
// comes back as a VelmoorError with its result code.

export function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'object') return value.constructor?.name ? `a ${value.constructor.name}` : 'an object';
  if (typeof value === 'string') return `the string ${JSON.stringify(value.length > 20 ? `${value.slice(0, 20)}...` : value)}`;
  return `${typeof value} ${String(value)}`;
}

function integer(value, name, call, min, max, what) {
  if (typeof value !== 'number') throw new TypeError(`${call}: ${name} must be a number, not ${describe(value)}`);
  if (!Number.isInteger(value) || value < min || value > max) {
    throw new RangeError(`${call}: ${name} must be ${what}, not ${value}`);
  }
  return value;
}

// A signed 32-bit argument.
export function int32(value, name, call) {
  return integer(value, name, call, -0x80000000, 0x7fffffff, 'an integer from -2147483648 to 2147483647');
}

// An unsigned 32-bit argument (counts, k).
export function uint32(value, name, call) {
  return integer(value, name, call, 0, 0xffffffff, 'an integer from 0 to 4294967295');
}

// 32 bits read either way, as colours, frame numbers and key codes are
// (-1 and 0xFFFFFFFF are the same bits); returned as the signed value the
// module's i32 parameters take.
export function bits32(value, name, call) {
  return integer(value, name, call, -0x80000000, 0xffffffff, 'an integer from -2147483648 to 4294967295') | 0;
}

// A flag: a boolean, or a number where non-zero means yes.
export function flag(value, name, call) {
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value === 'number' && !Number.isNaN(value)) return value !== 0 ? 1 : 0;
  throw new TypeError(`${call}: ${name} must be a boolean, not ${describe(value)}`);
}

// An unsigned 64-bit argument given as a bigint.
export function uint64(value, name, call) {
  if (typeof value !== 'bigint') throw new TypeError(`${call}: ${name} must be a bigint, not ${describe(value)}`);
  if (value < 0n || value > 0xffffffffffffffffn) throw new RangeError(`${call}: ${name} must be from 0n to 2n ** 64n - 1n, not ${value}`);
  return value;
}

// Bytes given as a Uint8Array (or another view) or an ArrayBuffer, as a Uint8Array.
export function bytesOf(value, name, call) {
  if (value instanceof Uint8Array) return value;
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (value instanceof ArrayBuffer || (typeof SharedArrayBuffer !== 'undefined' && value instanceof SharedArrayBuffer)) {
    return new Uint8Array(value);
  }
  throw new TypeError(`${call}: ${name} must be a Uint8Array or an ArrayBuffer, not ${describe(value)}`);
}
