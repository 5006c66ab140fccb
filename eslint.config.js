// SPDX-License-Identifier: MIT
// The linter of the page's scripts (web/): the recommended rules, with the
// globals each kind of script sees. tools/test.sh runs it after npm ci.
import js from '@eslint/js';
import globals from 'globals';

// What emscripten's libraries (--js-library) see inside quintgr.js.
const emscripten = {
  mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'readonly', Asyncify: 'readonly',
  HEAPU8: 'readonly', HEAP32: 'readonly', FS: 'readonly', IDBFS: 'readonly', UTF8ToString: 'readonly',
  lengthBytesUTF8: 'readonly', stringToUTF8: 'readonly', _malloc: 'readonly', qgPage: 'readonly', qgAi: 'readonly',
};

export default [
  js.configs.recommended,
  {
    files: ['web/*.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'module', globals: globals.browser},
    rules: {
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
      // The page keeps no state on window: modules share it by imports.
      'no-restricted-syntax': ['error', {
        selector: "AssignmentExpression > MemberExpression.left[object.name='window']",
        message: 'no state on window: export it from a module',
      }],
    },
  },
  {
    files: ['web/page_lib.js', 'web/ai_link.js'],
    languageOptions: {sourceType: 'script', globals: {...globals.browser, ...emscripten}},
  },
  {
    files: ['web/file_page.js'],
    languageOptions: {sourceType: 'script'},
  },
  {
    files: ['web/ai_worker.js', 'web/ai_learn.js'],
    languageOptions: {sourceType: 'script', globals: {...globals.worker, QuintgrAi: 'readonly'}},
  },
  {
    files: ['web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
  },
];
