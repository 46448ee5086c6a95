// The animated background over WebGL2, loaded on demand. It draws the scene graph with packets
// running along the edges, keeps clear of the sign-in card, answers the form's events, and lowers
// its own quality when frames come slowly. Any failure goes to `onFail`, and the still picture
// takes over.
import { LOGO_CENTRE, sceneGraph, tierOf, type SceneGraph } from "./scene-graph";
import { loginSceneEvents, type LoginSceneEvent } from "./scene-events";
import {
  clamp01,
  edgeGrowth,
  edgePhase,
  easeInOut,
  INTRO_FAST_RATE,
  introState,
  inwardPacket,
  nodeReveal,
  QualityMeter,
  returnPacket,
  Tweens,
} from "./scene-motion";
import { wordmarkFor } from "./still-picture";

export interface CompositionOptions {
  onRunning: () => void;
  onFail: (error: unknown) => void;
  // The sign-in card, whose rectangle the scene keeps quiet.
  card: () => Element | null;
}

export const EMPTY_TOKEN_MESSAGE = "Token de cor vazio (login-choreography): a cena não pode inventar hex";

const FOV_Y = (42 * Math.PI) / 180;
const START_Z = 9.2;
const REST_Z = 6.4;
const MAX_PIXEL_RATIO = 1.5;
const QUIET_MARGIN_PX = 64;
const QUIET_FADE = 0.9;
const PUSH_RADIUS = 1.15;
const PUSH_STRENGTH = 0.3;
const POINTER_FOLLOW = 0.12;
const LOGO_SIZE = { x: 3.6, y: 1.2 } as const;
const SHADER_WAIT_MS = 400;
const TIME_WRAP_S = 360;
const MAX_STEP_S = 0.05;

type Rgb = [number, number, number];

// A colour token as the browser resolves it (OKLCH included), read back as sRGB.
function readColours(): { line: Rgb; strong: Rgb; accent: Rgb; negative: Rgb } {
  const style = getComputedStyle(document.documentElement);
  const probe = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  if (!probe) throw new Error("Canvas 2D indisponível para ler as cores.");
  const read = (token: string): Rgb => {
    const value = style.getPropertyValue(token).trim();
    if (value === "") throw new Error(EMPTY_TOKEN_MESSAGE);
    probe.clearRect(0, 0, 1, 1);
    probe.fillStyle = "#000";
    probe.fillStyle = value;
    probe.fillRect(0, 0, 1, 1);
    const [r, g, b] = probe.getImageData(0, 0, 1, 1).data;
    return [r / 255, g / 255, b / 255];
  };
  return { line: read("--mesh-line"), strong: read("--mesh-line-strong"), accent: read("--accent"), negative: read("--negative") };
}

const QUIET_GLSL = `
uniform vec2 uResolution;
uniform vec2 uViewHalf;
uniform vec4 uQuiet;
uniform float uFade;
float quiet() {
  if (uQuiet.z <= 0.0) return 1.0;
  vec2 ndc = gl_FragCoord.xy / uResolution * 2.0 - 1.0;
  vec2 p = ndc * uViewHalf - uQuiet.xy;
  float r = 0.25;
  vec2 q = abs(p) - uQuiet.zw + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return smoothstep(0.0, ${QUIET_FADE.toFixed(2)}, d);
}`;

const DEPTH_GLSL = `float depthFade(float depth) { return 1.0 - clamp((depth - 3.0) / 8.0, 0.0, 0.72); }`;

const LINE_VS = `#version 300 es
uniform mat4 uProjection;
uniform vec3 uCamera;
in vec3 aPosition;
in float aU;
in vec2 aPackets;
in float aAlpha;
in float aStrong;
out float vU;
out vec2 vPackets;
out float vAlpha;
out float vStrong;
${DEPTH_GLSL}
void main() {
  vec3 p = aPosition - uCamera;
  gl_Position = uProjection * vec4(p, 1.0);
  vU = aU;
  vPackets = aPackets;
  vAlpha = aAlpha * depthFade(-p.z);
  vStrong = aStrong;
}`;

const LINE_FS = `#version 300 es
precision highp float;
${QUIET_GLSL}
uniform vec3 uLine;
uniform vec3 uStrong;
uniform vec3 uPacket;
in float vU;
in vec2 vPackets;
in float vAlpha;
in float vStrong;
out vec4 outColour;
void main() {
  const float halfPacket = 1.0 / 24.0;
  vec3 colour = mix(uLine, uStrong, vStrong);
  float alpha = vAlpha;
  if (vPackets.x >= 0.0 && abs(vU - vPackets.x) < halfPacket) {
    colour = uPacket;
    alpha = max(alpha, 0.95);
  } else if (vPackets.y >= 0.0 && abs(vU - vPackets.y) < halfPacket) {
    colour = uStrong;
    alpha = max(alpha, 0.8);
  }
  alpha *= quiet() * uFade;
  outColour = vec4(colour * alpha, alpha);
}`;

const NODE_VS = `#version 300 es
uniform mat4 uProjection;
uniform vec3 uCamera;
uniform float uPixelRatio;
in vec3 aPosition;
in float aSize;
in float aAlpha;
in float aHollow;
in float aFlash;
out float vAlpha;
out float vHollow;
out float vFlash;
out float vSize;
${DEPTH_GLSL}
void main() {
  vec3 p = aPosition - uCamera;
  gl_Position = uProjection * vec4(p, 1.0);
  float size = aSize * ${REST_Z.toFixed(1)} / max(-p.z, 0.5) * uPixelRatio;
  gl_PointSize = max(size, 1.0);
  vSize = gl_PointSize;
  vAlpha = aAlpha * depthFade(-p.z);
  vHollow = aHollow;
  vFlash = aFlash;
}`;

const NODE_FS = `#version 300 es
precision highp float;
${QUIET_GLSL}
uniform vec3 uLine;
uniform vec3 uStrong;
uniform vec3 uAccent;
in float vAlpha;
in float vHollow;
in float vFlash;
in float vSize;
out vec4 outColour;
void main() {
  vec2 c = abs(gl_PointCoord - 0.5);
  float border = max(1.2 / vSize, 0.16);
  if (vHollow > 0.5 && max(c.x, c.y) < 0.5 - border) discard;
  vec3 colour = mix(mix(uLine, uStrong, vHollow), uAccent, clamp(vFlash, 0.0, 1.0));
  float alpha = clamp(vAlpha + vFlash * 0.5, 0.0, 1.0) * quiet() * uFade;
  outColour = vec4(colour * alpha, alpha);
}`;

const LOGO_VS = `#version 300 es
uniform mat4 uProjection;
uniform vec3 uCamera;
in vec2 aCorner;
out vec2 vUv;
void main() {
  vec2 centre = vec2(${LOGO_CENTRE.x.toFixed(2)}, ${LOGO_CENTRE.y.toFixed(2)});
  vec2 halfSize = vec2(${(LOGO_SIZE.x / 2).toFixed(2)}, ${(LOGO_SIZE.y / 2).toFixed(2)});
  vec3 p = vec3(centre + aCorner * halfSize, 0.0) - uCamera;
  gl_Position = uProjection * vec4(p, 1.0);
  vUv = vec2(aCorner.x * 0.5 + 0.5, 0.5 - aCorner.y * 0.5);
}`;

const LOGO_FS = `#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform float uAlpha;
in vec2 vUv;
out vec4 outColour;
void main() { outColour = texture(uTexture, vUv) * uAlpha; }`;

interface Program {
  program: WebGLProgram;
  uniform: (name: string) => WebGLUniformLocation | null;
  attribute: (name: string) => number;
}

function createProgram(gl: WebGL2RenderingContext, vertex: string, fragment: string): { program: WebGLProgram; shaders: WebGLShader[] } {
  const program = gl.createProgram();
  const shaders = [
    [gl.VERTEX_SHADER, vertex],
    [gl.FRAGMENT_SHADER, fragment],
  ].map(([type, source]) => {
    const shader = gl.createShader(type as number);
    if (!shader) throw new Error("Não foi possível criar um shader.");
    gl.shaderSource(shader, source as string);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
    return shader;
  });
  gl.linkProgram(program);
  return { program, shaders };
}

function checkProgram(gl: WebGL2RenderingContext, program: WebGLProgram, shaders: WebGLShader[]): Program {
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    const log = shaders.map((s) => gl.getShaderInfoLog(s)).join(" ") + (gl.getProgramInfoLog(program) ?? "");
    throw new Error(`Shader da cena não compilou: ${log.trim()}`);
  }
  const uniforms = new Map<string, WebGLUniformLocation | null>();
  return {
    program,
    uniform: (name) => {
      if (!uniforms.has(name)) uniforms.set(name, gl.getUniformLocation(program, name));
      return uniforms.get(name)!;
    },
    attribute: (name) => gl.getAttribLocation(program, name),
  };
}

// Column-major perspective matrix.
function perspective(aspect: number): Float32Array {
  const f = 1 / Math.tan(FOV_Y / 2);
  const near = 0.1;
  const far = 100;
  const m = new Float32Array(16);
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (far + near) / (near - far);
  m[11] = -1;
  m[14] = (2 * far * near) / (near - far);
  return m;
}

// An interleaved vertex buffer with named float attributes, rewritten every frame.
function createLayout(gl: WebGL2RenderingContext, program: Program, attributes: [string, number][]) {
  const vao = gl.createVertexArray();
  const buffer = gl.createBuffer();
  const stride = attributes.reduce((sum, [, size]) => sum + size, 0);
  gl.bindVertexArray(vao);
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  let offset = 0;
  for (const [name, size] of attributes) {
    const location = program.attribute(name);
    if (location >= 0) {
      gl.enableVertexAttribArray(location);
      gl.vertexAttribPointer(location, size, gl.FLOAT, false, stride * 4, offset * 4);
    }
    offset += size;
  }
  gl.bindVertexArray(null);
  return { vao, buffer, stride };
}

interface EventValues {
  base: number;
  duty: number;
  emphasis: number;
  cameraZ: number;
  tint: number;
  wave: number;
  fade: number;
}

export function startAnimatedComposition(canvas: HTMLCanvasElement, options: CompositionOptions): () => void {
  const graph: SceneGraph = sceneGraph();
  let stopped = false;
  let frame = 0;
  const cleanups: (() => void)[] = [];

  const fail = (error: unknown) => {
    if (stopped) return;
    stop();
    options.onFail(error);
  };

  function stop() {
    if (stopped) return;
    stopped = true;
    cancelAnimationFrame(frame);
    for (const cleanup of cleanups.splice(0)) cleanup();
  }

  try {
    setUp();
  } catch (error) {
    fail(error);
  }
  return stop;

  function listen<T extends EventTarget>(target: T, type: string, handler: (event: Event) => void) {
    target.addEventListener(type, handler);
    cleanups.push(() => target.removeEventListener(type, handler));
  }

  function setUp() {
    let colours = readColours();
    const context = canvas.getContext("webgl2", { antialias: true, depth: false, alpha: true, premultipliedAlpha: true, powerPreference: "low-power" });
    if (!context) throw new Error("WebGL2 indisponível.");
    const gl: WebGL2RenderingContext = context;
    listen(canvas, "webglcontextlost", () => fail(new Error("O contexto WebGL foi perdido.")));

    const parallel = gl.getExtension("KHR_parallel_shader_compile");
    const built = [createProgram(gl, LINE_VS, LINE_FS), createProgram(gl, NODE_VS, NODE_FS), createProgram(gl, LOGO_VS, LOGO_FS)];
    let programs: Program[] | null = null;
    const setupAt = performance.now();
    const compiled = () =>
      !parallel || built.every(({ program }) => gl.getProgramParameter(program, parallel.COMPLETION_STATUS_KHR) !== false);
    let lines!: ReturnType<typeof createLayout>;
    let nodesLayout!: ReturnType<typeof createLayout>;
    let logoVao: WebGLVertexArrayObject | null = null;
    const finishPrograms = () => {
      programs = built.map(({ program, shaders }) => checkProgram(gl, program, shaders));
      lines = createLayout(gl, programs[0], [["aPosition", 3], ["aU", 1], ["aPackets", 2], ["aAlpha", 1], ["aStrong", 1]]);
      nodesLayout = createLayout(gl, programs[1], [["aPosition", 3], ["aSize", 1], ["aAlpha", 1], ["aHollow", 1], ["aFlash", 1]]);
      logoVao = gl.createVertexArray();
      gl.bindVertexArray(logoVao);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
      const corner = programs[2].attribute("aCorner");
      gl.enableVertexAttribArray(corner);
      gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
      gl.bindVertexArray(null);
    };
    cleanups.push(() => {
      for (const { program, shaders } of built) {
        for (const shader of shaders) gl.deleteShader(shader);
        gl.deleteProgram(program);
      }
    });

    // The logo mark, reloaded when the theme changes.
    const texture = gl.createTexture();
    let logoLoaded = false;
    let logoReveal = 0;
    let dark = document.documentElement.classList.contains("dark");
    const loadLogo = () => {
      logoLoaded = false;
      logoReveal = 0;
      const image = new Image();
      image.onload = () => {
        if (stopped) return;
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
        gl.generateMipmap(gl.TEXTURE_2D);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
        logoLoaded = true;
      };
      image.src = wordmarkFor(dark);
    };
    loadLogo();
    const themeWatch = new MutationObserver(() => {
      const now = document.documentElement.classList.contains("dark");
      if (now === dark) return;
      dark = now;
      try {
        colours = readColours();
      } catch (error) {
        fail(error);
        return;
      }
      loadLogo();
    });
    themeWatch.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    cleanups.push(() => themeWatch.disconnect(), () => gl.deleteTexture(texture));

    // Size and quality.
    const quality = new QualityMeter();
    let pixelRatio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    const resize = () => {
      const width = Math.max(1, Math.round(canvas.clientWidth * pixelRatio));
      const height = Math.max(1, Math.round(canvas.clientHeight * pixelRatio));
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
    };
    const sizeWatch = new ResizeObserver(resize);
    sizeWatch.observe(canvas);
    cleanups.push(() => sizeWatch.disconnect());
    resize();

    // Pointer, in normalised device coordinates; null until it moves over the window.
    let pointer: { x: number; y: number } | null = null;
    const follow = { x: 0, y: 0 };
    listen(window, "pointermove", (event) => {
      const rect = canvas.getBoundingClientRect();
      const e = event as PointerEvent;
      pointer = { x: ((e.clientX - rect.left) / rect.width) * 2 - 1, y: 1 - ((e.clientY - rect.top) / rect.height) * 2 };
    });
    listen(document.documentElement, "pointerleave", () => (pointer = null));
    let introRate = 1;
    const hurry = () => (introRate = INTRO_FAST_RATE);
    listen(window, "keydown", hurry);
    listen(window, "pointerdown", hurry);

    // Event values and their tweens, on the scene's own clock.
    const values: EventValues = { base: 0.26, duty: 0.34, emphasis: 0.5, cameraZ: REST_Z, tint: 0, wave: 0, fade: 1 };
    const tweens = new Tweens<keyof EventValues>(values);
    let clock = 0;
    let focused = false;
    const restingDuty = () => (focused ? 0.42 : 0.34);
    const onEvent = (event: LoginSceneEvent) => {
      switch (event) {
        case "focus":
          if (focused) return;
          focused = true;
          tweens.to("base", 0.32, 0.4, clock);
          tweens.to("duty", 0.42, 0.4, clock);
          return;
        case "submit":
          tweens.to("duty", 0.45, 0.5, clock);
          tweens.to("emphasis", 0.85, 0.5, clock);
          tweens.to("cameraZ", 6.1, 0.5, clock);
          return;
        case "reject":
          values.tint = 1;
          tweens.to("tint", 0, 0.4, clock, 0.16);
          tweens.to("emphasis", 0.5, 0.5, clock);
          tweens.to("cameraZ", REST_Z, 0.5, clock);
          tweens.to("duty", 0.1, 0.16, clock);
          tweens.to("duty", restingDuty(), 0.4, clock, 0.8);
          return;
        case "accept":
          tweens.to("wave", 1, 0.6, clock);
          tweens.to("fade", 0, 0.24, clock, 0.36);
          return;
      }
    };
    cleanups.push(loginSceneEvents.subscribe(onEvent));

    // Per-node order of reveal: accounts, then listings nearest first.
    const nodeOrder = revealOrder(graph);
    const flashes = new Float32Array(graph.nodes.length);
    // The per-node and per-vertex data a frame writes, made once: a frame no longer allocates an
    // object per node and an array per vertex (what is left per frame is a few small values).
    const tiers = graph.tiers.map((_, level) => tierOf(graph, level));
    const pushed = new Float32Array(graph.nodes.length * 3);
    let lineData: Float32Array | undefined;
    let nodeData: Float32Array | undefined;
    const lastPhase = new Float32Array(graph.edges.length).fill(-1);

    let time = 0;
    let introTime = 0;
    let introStarted = false;
    let runningReported = false;
    let last = performance.now();
    let lastDraw = 0;

    const loop = (now: number) => {
      if (stopped) return;
      frame = requestAnimationFrame(loop);
      try {
        const rawMs = now - last;
        last = now;
        if (document.hidden) return;
        if (!programs) {
          if (!compiled() && now - setupAt < SHADER_WAIT_MS) return;
          finishPrograms();
        }
        if (quality.level >= 2 && now - lastDraw < 1000 / 30 - 1) return;
        const dt = Math.min(Math.max((now - (lastDraw || now)) / 1000, 0), MAX_STEP_S);
        lastDraw = now;
        time = (time + dt) % TIME_WRAP_S;
        clock += dt;
        if (introStarted) introTime += dt * introRate;
        introStarted = true;
        const intro = introState(introTime);
        if (intro.done) {
          const before = quality.level;
          if (quality.add(rawMs) !== before) {
            if (quality.level === 1) pixelRatio = 1;
            resize();
          }
        }
        tweens.update(clock);
        draw(dt, intro);
        if (!runningReported) {
          runningReported = true;
          options.onRunning();
        }
      } catch (error) {
        fail(error);
      }
    };
    frame = requestAnimationFrame(loop);

    function draw(dt: number, intro: ReturnType<typeof introState>) {
      const [line, node, logo] = programs!;
      const tier = tiers[Math.min(quality.level, tiers.length - 1)];
      const nodeScale = quality.level >= 2 ? 1.15 : 1;
      const width = canvas.width;
      const height = canvas.height;
      const aspect = width / height;

      // Camera: intro dolly, drift and pointer parallax.
      const drift = intro.drift;
      const ease = 1 - Math.exp(-dt / 0.8);
      follow.x += ((pointer?.x ?? 0) - follow.x) * ease;
      follow.y += ((pointer?.y ?? 0) - follow.y) * ease;
      const camera = {
        x: drift * (0.14 * Math.sin((2 * Math.PI * time) / 20) + POINTER_FOLLOW * follow.x),
        y: drift * (0.09 * Math.sin((2 * Math.PI * time) / 36) + POINTER_FOLLOW * follow.y),
        z: START_Z + (values.cameraZ - START_Z) * intro.camera,
      };
      const tanHalf = Math.tan(FOV_Y / 2);
      const viewHalf = { x: camera.z * tanHalf * aspect, y: camera.z * tanHalf };

      const duty = values.duty * intro.duty;
      const emphasis = values.emphasis * intro.emphasis;

      // Nodes pushed away from the pointer, projected to each node's depth.
      for (let i = 0; i < graph.nodes.length; i++) {
        const { x, y, z } = graph.nodes[i];
        let px = x;
        let py = y;
        if (pointer && drift !== 0) {
          const depth = camera.z - z;
          const dx = x - (camera.x + pointer.x * depth * tanHalf * aspect);
          const dy = y - (camera.y + pointer.y * depth * tanHalf);
          const r = Math.hypot(dx, dy);
          if (r >= 1e-6) {
            const amount = drift * PUSH_STRENGTH * Math.exp(-((r / PUSH_RADIUS) ** 2));
            px = x + (dx / r) * amount;
            py = y + (dy / r) * amount;
          }
        }
        pushed[3 * i] = px;
        pushed[3 * i + 1] = py;
        pushed[3 * i + 2] = z;
      }

      // Packets leaving listings and arriving at accounts make the nodes flash.
      const decay = Math.exp(-dt / 0.25);
      for (let i = 0; i < flashes.length; i++) flashes[i] *= decay;
      for (let i = 0; i < graph.edges.length; i++) {
        const edge = graph.edges[i];
        if (edge.kind !== "listing") continue;
        const phase = edgePhase(time, edge.periodS, edge.seed);
        const before = lastPhase[i];
        if (before >= 0 && duty > 0) {
          if (phase < before) flashes[edge.from] = 1;
          if (before < duty && phase >= duty) flashes[edge.to!] = 1;
        }
        lastPhase[i] = phase;
      }

      // Each edge is two vertices, from its outer end to as far as it has grown.
      const lineStride = lines.stride;
      lineData ??= new Float32Array(graph.edges.length * 2 * lineStride);
      let k = 0;
      for (const edge of tier.edges) {
        const o = 3 * edge.from;
        const inner = edge.to === null ? null : 3 * edge.to;
        const ox = pushed[o];
        const oy = pushed[o + 1];
        const oz = pushed[o + 2];
        const ix = inner === null ? edge.anchor!.x : pushed[inner];
        const iy = inner === null ? edge.anchor!.y : pushed[inner + 1];
        const iz = inner === null ? edge.anchor!.z : pushed[inner + 2];
        const grow = edgeGrowth(intro.progress, edge.offset);
        const phase = edgePhase(time, edge.periodS, edge.seed);
        const spine = edge.kind === "spine";
        const inward = inwardPacket(phase, duty);
        const back = spine ? returnPacket(phase, duty) : -1;
        const alpha = grow > 0 ? values.base + (spine ? emphasis : 0) : 0;
        for (let end = 0; end < 2; end++) {
          const u = end === 0 ? 0 : grow;
          lineData[k] = ox + (ix - ox) * u;
          lineData[k + 1] = oy + (iy - oy) * u;
          lineData[k + 2] = oz + (iz - oz) * u;
          lineData[k + 3] = u;
          lineData[k + 4] = inward;
          lineData[k + 5] = back;
          lineData[k + 6] = alpha;
          lineData[k + 7] = spine ? 1 : 0;
          k += lineStride;
        }
      }

      const waveRadius = values.wave * 9;
      const nodeStride = nodesLayout.stride;
      nodeData ??= new Float32Array(graph.nodes.length * nodeStride);
      for (let i = 0; i < tier.nodes.length; i++) {
        const n = tier.nodes[i];
        const account = n.kind === "account";
        const reveal = nodeReveal(intro.reveal, nodeOrder[i], graph.nodes.length);
        const breathe = 1 + 0.1 * Math.sin((2 * Math.PI * time) / 4.5 + i * 0.7);
        const distance = Math.hypot(n.x - LOGO_CENTRE.x, n.y - LOGO_CENTRE.y);
        const wave = values.wave > 0 && values.wave < 1 ? Math.exp(-(((distance - waveRadius) / 0.6) ** 2)) : 0;
        const at = i * nodeStride;
        nodeData[at] = pushed[3 * i];
        nodeData[at + 1] = pushed[3 * i + 1];
        nodeData[at + 2] = pushed[3 * i + 2];
        nodeData[at + 3] = (account ? 5 : 2.2) * breathe * nodeScale;
        nodeData[at + 4] = (account ? 0.9 : 0.7) * reveal;
        nodeData[at + 5] = account ? 1 : 0;
        nodeData[at + 6] = (flashes[i] + wave) * reveal;
      }

      // The quiet zone: the card plus its margin, in world units at z 0.
      const quietRect = quietZone(options.card(), canvas, viewHalf);
      const packet = mix(colours.accent, colours.negative, clamp01(values.tint));

      gl.viewport(0, 0, width, height);
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      const projection = perspective(aspect);
      const common = (program: Program) => {
        gl.useProgram(program.program);
        gl.uniformMatrix4fv(program.uniform("uProjection"), false, projection);
        gl.uniform3f(program.uniform("uCamera"), camera.x, camera.y, camera.z);
        gl.uniform2f(program.uniform("uResolution"), width, height);
        gl.uniform2f(program.uniform("uViewHalf"), viewHalf.x, viewHalf.y);
        gl.uniform4fv(program.uniform("uQuiet"), quietRect);
        gl.uniform1f(program.uniform("uFade"), values.fade);
        gl.uniform3fv(program.uniform("uLine"), colours.line);
        gl.uniform3fv(program.uniform("uStrong"), colours.strong);
      };

      common(line);
      gl.uniform3fv(line.uniform("uPacket"), packet);
      gl.bindVertexArray(lines.vao);
      gl.bindBuffer(gl.ARRAY_BUFFER, lines.buffer);
      gl.bufferData(gl.ARRAY_BUFFER, lineData, gl.DYNAMIC_DRAW, 0, k);
      gl.drawArrays(gl.LINES, 0, tier.edges.length * 2);

      common(node);
      gl.uniform3fv(node.uniform("uAccent"), colours.accent);
      gl.uniform1f(node.uniform("uPixelRatio"), pixelRatio);
      gl.bindVertexArray(nodesLayout.vao);
      gl.bindBuffer(gl.ARRAY_BUFFER, nodesLayout.buffer);
      gl.bufferData(gl.ARRAY_BUFFER, nodeData, gl.DYNAMIC_DRAW, 0, tier.nodes.length * nodeStride);
      gl.drawArrays(gl.POINTS, 0, tier.nodes.length);

      // The logo mark shows only where the card leaves it uncovered.
      const covered = logoCovered(options.card(), canvas, camera, viewHalf);
      if (logoLoaded && !covered) logoReveal = Math.min(1, logoReveal + dt / 0.9);
      if (logoLoaded && !covered && logoReveal > 0) {
        gl.useProgram(logo.program);
        gl.uniformMatrix4fv(logo.uniform("uProjection"), false, projection);
        gl.uniform3f(logo.uniform("uCamera"), camera.x, camera.y, camera.z);
        gl.uniform1f(logo.uniform("uAlpha"), easeInOut(logoReveal) * values.fade);
        gl.activeTexture(gl.TEXTURE0);
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.uniform1i(logo.uniform("uTexture"), 0);
        gl.bindVertexArray(logoVao);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      }
      gl.bindVertexArray(null);
    }
  }
}

const mix = (a: Rgb, b: Rgb, t: number): Rgb => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t];

function revealOrder(graph: SceneGraph): number[] {
  const distance = (i: number) => Math.hypot(graph.nodes[i].x - LOGO_CENTRE.x, graph.nodes[i].y - LOGO_CENTRE.y);
  const indices = graph.nodes.map((_, i) => i);
  const sorted = [...indices].sort((a, b) => {
    const accountA = graph.nodes[a].kind === "account" ? 0 : 1;
    const accountB = graph.nodes[b].kind === "account" ? 0 : 1;
    return accountA - accountB || distance(a) - distance(b);
  });
  const order = new Array<number>(indices.length);
  sorted.forEach((index, rank) => (order[index] = rank));
  return order;
}

// Centre and half-size relative to the view's centre, in world units at z 0; zero size when
// there is no card.
function quietZone(card: Element | null, canvas: HTMLCanvasElement, viewHalf: { x: number; y: number }): Float32Array {
  if (!card) return new Float32Array([0, 0, 0, 0]);
  const c = card.getBoundingClientRect();
  const v = canvas.getBoundingClientRect();
  if (v.width === 0 || v.height === 0) return new Float32Array([0, 0, 0, 0]);
  const cx = ((c.left + c.width / 2 - v.left) / v.width) * 2 - 1;
  const cy = 1 - ((c.top + c.height / 2 - v.top) / v.height) * 2;
  const hx = ((c.width / 2 + QUIET_MARGIN_PX) / v.width) * 2;
  const hy = ((c.height / 2 + QUIET_MARGIN_PX) / v.height) * 2;
  return new Float32Array([cx * viewHalf.x, cy * viewHalf.y, hx * viewHalf.x, hy * viewHalf.y]);
}

function logoCovered(card: Element | null, canvas: HTMLCanvasElement, camera: { x: number; y: number }, viewHalf: { x: number; y: number }): boolean {
  if (!card) return false;
  const c = card.getBoundingClientRect();
  const v = canvas.getBoundingClientRect();
  const toScreen = (x: number, y: number) => ({
    x: v.left + (((x - camera.x) / viewHalf.x + 1) / 2) * v.width,
    y: v.top + ((1 - (y - camera.y) / viewHalf.y) / 2) * v.height,
  });
  const a = toScreen(LOGO_CENTRE.x - LOGO_SIZE.x / 2, LOGO_CENTRE.y + LOGO_SIZE.y / 2);
  const b = toScreen(LOGO_CENTRE.x + LOGO_SIZE.x / 2, LOGO_CENTRE.y - LOGO_SIZE.y / 2);
  return a.x < c.right && b.x > c.left && a.y < c.bottom && b.y > c.top;
}
