// The page's view of the program's screen: the canvas covers the viewport
// in device pixels and the program draws its fitted picture into it. A new
// size or pixel ratio (a resize, a turned tablet, a zoom) wakes the program,
// which fits the picture again. Loaded after host.js, before the program.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.nbView = (function () {
  var picture = [0, 0, 640, 480], ratio = 1;

  function size() { return [window.innerWidth, window.innerHeight, window.devicePixelRatio || 1]; }

  // width by height device pixels, shown at ratio device pixels a CSS pixel
  function set(width, height, r, rect) {
    var c = Module.nbCanvas;
    ratio = r;
    picture = rect;
    c.width = width;
    c.height = height;
    c.style.width = width / r + 'px';
    c.style.height = height / r + 'px';
  }

  // A part of the view's R, G, B, A bytes (width by height, from at in heap) to the canvas.
  function present(heap, at, width, height, x, y, w, h) {
    var c = Module.nbCanvas;
    if (!c || w <= 0 || h <= 0) return;
    var bytes = new Uint8ClampedArray(heap.buffer, at, width * height * 4);
    c.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
  }

  // Where the picture shows, in CSS pixels of the page: left, top, right, bottom.
  function pictureBox() {
    return picture.map(function (v) { return v / ratio; });
  }

  function changed() { if (Module.nbHost) Module.nbHost.nudge(); }
  if (typeof window !== 'undefined') {
    window.addEventListener('resize', changed);
    window.addEventListener('orientationchange', changed);
  }
  return { size: size, set: set, present: present, pictureBox: pictureBox };
})();
