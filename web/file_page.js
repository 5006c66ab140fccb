// SPDX-License-Identifier: MIT
// Opened as a file, the page says to serve its folder over http instead: a
// browser loads no module beside a file, so this check is a classic script
// of its own, run before the page's modules (which then do not load).
'use strict';

(function () {
  if (location.protocol !== 'file:') return;
  const p = document.createElement('p');
  const code = (text) => {
    const c = document.createElement('code');
    c.textContent = text;
    return c;
  };
  p.append('This page was opened as a file, and browsers load nothing beside a file. ' +
           'Serve its folder over http instead, for example with ', code('python3 -m http.server'),
           ' in that folder, and open ', code('http://127.0.0.1:8000/'), '.');
  const box = document.getElementById('message');
  box.replaceChildren(p);
  box.hidden = false;
  const line = document.getElementById('status');
  line.textContent = 'Quintagridell cannot start.';
  line.classList.add('error');
  line.hidden = false;
})();
