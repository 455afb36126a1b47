#!/usr/bin/python3
"""Labelled corpus for the voice-activity detector's acoustic model.

Speech comes from espeak-ng (formant voices) and flite (voices built from recorded speakers), noise and hum from
sox; every random choice is drawn from generators with fixed seeds, so a run with the same arguments makes the
same corpus. Labels come from the clean speech's frame energy, on the detector's own 10 ms frames (frame n covers
the 400 samples from sample 160 n).

Output (the corpus folder is generated, never committed):
  clips/NAME.raw     16 kHz mono signed 16-bit little-endian PCM
  manifest.tsv       name, split, voice, noise, snr (dB, "-" for noise only), frames, speech segments
                     ("first-last" frame ranges, ";"-separated, empty for noise only), speech level (dBFS
                     RMS over the speech frames; for noise only, the level the SNR refers to)

The held-out split uses voices and one noise family ("band") that training never sees.
"""

import argparse
import multiprocessing
import os
import subprocess
import sys
import tempfile

import numpy as np

RATE = 16000
HOP = 160
WIN = 400

# (engine, voice): espeak-ng voices take a "+variant"; flite voices are its built-in ones.
TRAIN_VOICES = [
    ("espeak", "cmn"), ("espeak", "cmn+f2"), ("espeak", "cmn+m3"), ("espeak", "cmn+f4"),
    ("espeak", "en-us+m1"), ("espeak", "en-us+f1"), ("espeak", "en-gb+m4"), ("espeak", "en-gb-x-rp+f3"),
    ("espeak", "en-029+m2"),
    ("flite", "slt"), ("flite", "awb"), ("flite", "kal16"),
]
HELDOUT_VOICES = [
    ("espeak", "cmn+f5"), ("espeak", "cmn+m6"), ("espeak", "en-gb-scotland+f2"), ("espeak", "en-us+m7"),
    ("flite", "rms"),
]
TRAIN_NOISES = ["white", "pink", "brown", "tilt", "amod", "hum"]
HELDOUT_NOISES = ["white", "pink", "brown", "amod", "hum", "band"]

ZH_TEXTS = [
    "你好，请帮我打开客厅的灯", "今天北京的天气怎么样", "播放一首轻松的音乐", "明天早上七点叫我起床",
    "导航到最近的加油站", "把空调温度调到二十六度", "给妈妈打个电话", "现在几点了", "我想听新闻",
    "下一首歌", "帮我查一下航班信息", "附近有什么好吃的餐厅", "把音量调小一点", "设置一个十分钟的倒计时",
    "这个周末会下雨吗", "打开窗帘", "讲一个笑话吧", "上海到杭州有多远", "提醒我下午开会",
    "关闭所有的灯", "今天的股票行情如何", "播放周杰伦的歌", "翻译一下这句话", "我的快递到哪里了",
]
EN_TEXTS = [
    "turn on the kitchen lights", "what is the weather like tomorrow", "play some relaxing music",
    "set an alarm for seven in the morning", "navigate to the nearest gas station", "call my mother",
    "what time is it now", "read me the latest news", "skip to the next song", "how far is the airport",
    "remind me to buy milk on the way home", "turn the volume down a little", "start a ten minute timer",
    "will it rain this weekend", "open the garage door", "tell me a joke", "translate this sentence",
    "where is my package", "add eggs to the shopping list", "switch off every light in the house",
    "how tall is the tallest mountain", "book a table for two at eight", "pause the movie", "good morning",
]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read_raw(path):
    return np.fromfile(path, dtype="<i2").astype(np.float64)


def frame_energy(x):
    """Mean square per detector frame (frames that fit whole)."""
    n = 0 if len(x) < WIN else 1 + (len(x) - WIN) // HOP
    if n == 0:
        return np.zeros(0)
    idx = np.arange(WIN)[None, :] + HOP * np.arange(n)[:, None]
    return np.mean(x[idx] ** 2, axis=1)


def synth_phrase(job):
    """One phrase of one voice at one rate and pitch, trimmed to its voiced extent, as float samples."""
    engine, voice, text, rate, pitch, seed = job
    with tempfile.TemporaryDirectory(prefix="vadc") as tmp:
        wav = os.path.join(tmp, "p.wav")
        raw = os.path.join(tmp, "p.raw")
        if engine == "espeak":
            run(["espeak-ng", "-v", voice, "-s", str(int(rate)), "-p", str(int(pitch)), "-w", wav, text])
        else:
            # flite: rate as a duration stretch, pitch as a shift of the voice's mean f0
            run(["flite", "-voice", voice, "--setf", "duration_stretch=%.3f" % (175.0 / rate),
                 "--setf", "int_f0_target_mean=%d" % int(pitch * 2.4 + 40), "-t", text, "-o", wav])
        run(["sox", "-R", wav, "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer", raw])
        x = read_raw(raw)
    # Trimmed to its labelled extent, so that a pause put between phrases is the pause the labels show.
    lab = labels(x)
    if not lab.any():
        return None
    keep = np.nonzero(lab)[0]
    return x[keep[0] * HOP:keep[-1] * HOP + WIN]


NOISE_REGION = 30  # seconds of a noise run that each split draws its clips' noise from


def make_noise(family, seconds, seed, tmpdir, heldout):
    """Sox noise of one family at unit RMS; the seed picks the generator's settings and offset."""
    rng = np.random.default_rng(seed)
    out = os.path.join(tmpdir, "n%d.raw" % seed)
    dur = "%.3f" % (2 * NOISE_REGION + seconds)
    base = ["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer", out]
    if family in ("white", "pink", "brown"):
        cmd = base + ["synth", dur, family + "noise"]
    elif family == "band":
        lo = int(rng.integers(200, 1200))
        hi = lo + int(rng.integers(600, 3000))
        cmd = base + ["synth", dur, "whitenoise", "sinc", "%d-%d" % (lo, hi)]
    elif family == "tilt":
        # white noise with one side of its spectrum cut: low-passed or high-passed, never a band
        edge = int(rng.integers(300, 4000))
        cmd = base + ["synth", dur, "whitenoise", "sinc", ("-%d" if rng.integers(0, 2) else "%d") % edge]
    elif family == "amod":
        depth = int(rng.integers(40, 95))
        hz = float(rng.uniform(0.5, 6.0))
        cmd = base + ["synth", dur, "pinknoise", "synth", dur, "sine", "amod", "%.2f" % hz, str(depth)]
    elif family == "hum":
        mains = [50, 60][int(rng.integers(0, 2))]
        cmd = base + ["synth", dur, "square", str(mains), "lowpass", str(int(rng.integers(300, 1500))),
                      "synth", dur, "pinknoise", "mix"]
    else:
        raise ValueError(family)
    run(cmd)
    x = read_raw(out)
    os.unlink(out)
    # sox -R seeds every run alike, so clips take their noise from random offsets into a longer run: the
    # training split from its first region, the held-out split from the second, so the two never share samples.
    off = int(rng.integers(0, NOISE_REGION * RATE)) + (NOISE_REGION * RATE if heldout else 0)
    x = x[off:off + int(seconds * RATE)]
    if len(x) < int(seconds * RATE):
        x = np.pad(x, (0, int(seconds * RATE) - len(x)))
    return x / max(1.0, np.sqrt(np.mean(x ** 2)))


def labels(clean):
    """Speech frames of the clean track: energy within 40 dB of its loudest frame, gaps under 100 ms filled,
    islands under 50 ms dropped."""
    e = frame_energy(clean)
    if len(e) == 0 or e.max() <= 0:
        return np.zeros(len(e), dtype=bool)
    db = 10 * np.log10(e + 1e-9)
    lab = db > db.max() - 40
    segs = runs(lab)
    merged = []
    for s, t in segs:
        if merged and s - merged[-1][1] <= 10:
            merged[-1] = (merged[-1][0], t)
        else:
            merged.append((s, t))
    out = np.zeros(len(e), dtype=bool)
    for s, t in merged:
        if t - s + 1 >= 5:
            out[s:t + 1] = True
    return out


def runs(mask):
    """(first, last) index pairs of the true runs of a boolean array."""
    out = []
    i = 0
    n = len(mask)
    while i < n:
        if mask[i]:
            j = i
            while j + 1 < n and mask[j + 1]:
                j += 1
            out.append((i, j))
            i = j + 1
        else:
            i += 1
    return out


def phrase_jobs(voices, texts_per_voice, seed):
    rng = np.random.default_rng(seed)
    jobs = []
    for engine, voice in voices:
        zh = voice.startswith("cmn")
        texts = ZH_TEXTS if zh else EN_TEXTS
        picks = rng.choice(len(texts), size=min(texts_per_voice, len(texts)), replace=False)
        for k in picks:
            rate = float(rng.uniform(130, 210))
            pitch = float(rng.uniform(35, 75))
            jobs.append((engine, voice, texts[k], rate, pitch, int(rng.integers(1 << 30))))
    return jobs


def build_clip(rng, phrases, noise_family, snr, noise_only, tmpdir, seed, heldout):
    lead = rng.uniform(0.4, 1.5)
    parts = [np.zeros(int(lead * RATE))]
    if not noise_only:
        count = int(rng.integers(1, 4))
        for i in range(count):
            if i:
                parts.append(np.zeros(int(rng.uniform(0.1, 0.4) * RATE)))
            parts.append(phrases[int(rng.integers(0, len(phrases)))])
    parts.append(np.zeros(int(rng.uniform(2.0, 2.6) * RATE)))
    clean = np.concatenate(parts)
    lab = labels(clean) if not noise_only else np.zeros(len(frame_energy(clean)), dtype=bool)
    level_db = rng.uniform(-32, -8)  # speech RMS over its labelled frames, dBFS
    if not noise_only:
        e = frame_energy(clean)
        speech_rms = np.sqrt(np.mean(e[lab])) if lab.any() else 1.0
        clean = clean * (32768 * 10 ** (level_db / 20) / speech_rms)
    noise = make_noise(noise_family, len(clean) / RATE + 0.01, seed, tmpdir, heldout)[:len(clean)]
    noise *= 32768 * 10 ** ((level_db - snr) / 20)
    mix = np.clip(np.rint(clean + noise), -32768, 32767).astype("<i2")
    return mix, lab, level_db


def write_corpus(out, split, voices, noises, clips, seed, jobs_per_voice, workers):
    rng = np.random.default_rng(seed)
    jobs = phrase_jobs(voices, jobs_per_voice, seed + 1)
    with multiprocessing.Pool(workers) as pool:
        synthesised = pool.map(synth_phrase, jobs, chunksize=4)
    by_voice = {}
    for job, x in zip(jobs, synthesised):
        if x is not None:
            by_voice.setdefault((job[0], job[1]), []).append(x)
    os.makedirs(os.path.join(out, "clips"), exist_ok=True)
    tasks = []
    for i in range(clips):
        voice = voices[i % len(voices)]
        family = noises[int(rng.integers(0, len(noises)))]
        snr = float(rng.uniform(5, 30))
        noise_only = i % 8 == 7
        tasks.append(("%s%05d" % (split, i), voice, family, snr, noise_only, int(rng.integers(1 << 30))))
    with multiprocessing.Pool(workers) as pool:
        return pool.map(_clip_task, [(out, t, by_voice[t[1]]) for t in tasks], chunksize=8)


def _clip_task(arg):
    out, (name, voice, family, snr, noise_only, seed), phrases = arg
    rng = np.random.default_rng(seed)
    with tempfile.TemporaryDirectory(prefix="vadn") as tmp:
        mix, lab, level = build_clip(rng, phrases, family, snr, noise_only, tmp, seed,
                                     name.startswith("heldout"))
    mix.tofile(os.path.join(out, "clips", name + ".raw"))
    segs = ";".join("%d-%d" % st for st in runs(lab))
    return "\t".join([name, name.rstrip("0123456789"), "%s:%s" % voice, family,
                      "-" if noise_only else "%.1f" % snr, str(len(lab)), segs, "%.1f" % level])


def write_fixtures(out):
    """Short clips for the unit tests: held-out voices, one phrase each, a 2.2 s tail."""
    clip_plans = [
        ("zh_pink", ("espeak", "cmn+f5"), ZH_TEXTS[0], "pink", 20.0),
        ("en_white", ("flite", "rms"), EN_TEXTS[0], "white", 25.0),
        ("en_hum", ("espeak", "en-us+m7"), EN_TEXTS[5], "hum", 18.0),
    ]
    os.makedirs(out, exist_ok=True)
    lines = []
    for k, (name, (engine, voice), text, family, snr) in enumerate(clip_plans):
        x = synth_phrase((engine, voice, text, 170.0, 50.0, k))
        with tempfile.TemporaryDirectory(prefix="vadf") as tmp:
            lead = np.zeros(int(0.8 * RATE))
            clean = np.concatenate([lead, x, np.zeros(int(2.2 * RATE))])
            lab = labels(clean)
            e = frame_energy(clean)
            clean = clean * (32768 * 10 ** (-20 / 20) / np.sqrt(np.mean(e[lab])))
            noise = make_noise(family, len(clean) / RATE + 0.01, 1000 + k, tmp, True)[:len(clean)]
            noise *= 32768 * 10 ** ((-20 - snr) / 20)
        mix = np.clip(np.rint(clean + noise), -32768, 32767).astype("<i2")
        mix.tofile(os.path.join(out, name + ".raw"))
        r = runs(lab)
        # labelled end of speech in samples: the end of its last frame
        lines.append("%s %d %d" % (name, r[0][0] * HOP, r[-1][1] * HOP + WIN))
    with open(os.path.join(out, "fixtures.txt"), "w") as f:
        f.write("# name, first speech sample, end of speech (sample)\n")
        f.write("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--train-clips", type=int, default=1200)
    ap.add_argument("--heldout-clips", type=int, default=320)
    ap.add_argument("--seed", type=int, default=18)
    ap.add_argument("-j", "--jobs", type=int, default=4)
    ap.add_argument("--fixtures", action="store_true", help="write the unit tests' short clips to OUT instead")
    a = ap.parse_args()
    if a.fixtures:
        write_fixtures(a.out)
        return
    rows = write_corpus(a.out, "train", TRAIN_VOICES, TRAIN_NOISES, a.train_clips, a.seed, 24, a.jobs)
    rows += write_corpus(a.out, "heldout", HELDOUT_VOICES, HELDOUT_NOISES, a.heldout_clips, a.seed + 100, 24,
                         a.jobs)
    with open(os.path.join(a.out, "manifest.tsv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    print("corpus: %d clips in %s" % (len(rows), a.out), file=sys.stderr)


if __name__ == "__main__":
    main()
