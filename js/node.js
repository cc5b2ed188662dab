// velmoor in Node: the module is read from the package's folder, and
// tags.read also takes paths.
import { entryPoints } from './lib/api.js';
import { platform } from './lib/platform_node.js';

export { VelmoorError } from './lib/errors.js';
export const { loadRaster, loadTags, requestGpu } = entryPoints(platform);
