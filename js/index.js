// velmoor in the browser (and any runtime that is not Node): the module is
// fetched from beside lib/module.js.
import { entryPoints } from './lib/api.js';
import { platform } from './lib/platform_web.js';

export { VelmoorError } from './lib/errors.js';
export const { loadRaster, loadTags, requestGpu } = entryPoints(platform);
