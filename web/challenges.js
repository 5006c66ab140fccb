// Below the picture, never on it: after each game a link for each person
// who played, which challenges others with that game (?against=CODE), and a
// button that copies it; or a notice, for a code the game refused. The
// program fills it through window.qgBelowPicture; the picture is laid out
// above it (the game's window height leaves it out), so a resize event
// follows every change.
'use strict';
(function () {
  const strip = () => document.getElementById('below');

  // Clicks and taps on the strip are the page's, not the game's: they do not
  // reach its mouse, nor the ended page's "press a key or click" handler.
  for (const type of ['mousedown', 'mouseup', 'dblclick', 'touchstart', 'touchend']) {
    window.addEventListener(type, (e) => {
      const s = strip();
      if (s && s.contains(e.target)) e.stopPropagation();
    }, true);
  }

  function copy(text, button) {
    const done = () => {
      button.textContent = 'Copied';
      setTimeout(() => { button.textContent = 'Copy'; }, 1500);
    };
    const fallback = () => {
      const field = document.createElement('textarea');
      field.value = text;
      document.body.appendChild(field);
      field.select();
      try {
        document.execCommand('copy');
        done();
      } finally {
        field.remove();
      }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, fallback);
    } else {
      fallback();
    }
  }

  function challengeLink(code) {
    return location.origin + location.pathname + '?against=' + encodeURIComponent(code);
  }

  window.qgBelowPicture = function (kind, text) {
    const s = strip();
    if (!s) return;
    s.textContent = '';
    if (kind === 'notice') {
      const p = document.createElement('p');
      p.className = 'notice';
      p.textContent = text;
      s.appendChild(p);
    } else {
      for (const line of text.split('\n')) {
        const tab = line.indexOf('\t');
        if (tab < 0) continue;
        const name = line.slice(0, tab), code = line.slice(tab + 1);
        const p = document.createElement('p');
        p.className = 'challenge';
        p.appendChild(document.createTextNode('Challenge others with ' + (name || 'this') + '\u2019s game: '));
        const a = document.createElement('a');
        a.href = challengeLink(code);
        a.textContent = a.href;
        a.dataset.code = code;
        p.appendChild(a);
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Copy';
        button.addEventListener('click', () => copy(a.href, button));
        p.appendChild(document.createTextNode(' '));
        p.appendChild(button);
        s.appendChild(p);
      }
    }
    s.hidden = !s.firstChild;
    window.dispatchEvent(new Event('resize'));
  };
})();
