// The error a call throws when the library refuses it or fails: `code` is the
// library's result code, the message names the call.

const meanings = {
  1: 'an argument failed its check, or a command was refused',
  2: 'no usable GPU adapter',
  3: 'the memory budget is 0 or below what the call needs',
  4: 'the module ran out of memory, or a GPU step failed',
  5: 'not a tag index file (it cannot be read, or fails its header or size checks)',
};

export class VelmoorError extends Error {
  /**
   * @param {number} code the result code (1..5)
   * @param {string} call the call that failed, as a host wrote it ("raster.renderCommands")
   * @param {string} [detail] what went wrong, where more is known than the code says
   * @param {ErrorOptions} [options] `cause`, where another error led to this one
   */
  constructor(code, call, detail, options) {
    super(`${call}: ${detail ?? meanings[code] ?? 'the call failed'} (result ${code})`, options);
    this.name = 'VelmoorError';
    this.code = code;
    this.call = call;
  }
}

// Throws for a non-zero result of an export.
export function check(result, call, detail) {
  if (result !== 0) throw new VelmoorError(result, call, detail);
}
