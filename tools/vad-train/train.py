#!/usr/bin/python3
"""Trains the detector's acoustic model on a corpus made by corpus.py and writes the block.

1. Normalisation statistics: the raw cepstra of every training frame (from vad-features, the detector's own
   front end), as sums over a frame count of 600.
2. Features: vad-features again, with a block that carries those statistics, so that the frames are the ones
   the detector computes when it runs the trained model.
3. Diagonal GMMs by EM, with variance and weight floors: the silence pdfs on the non-speech frames (split by
   k-means), the speech pdfs on the speech frames (likewise).
4. Viterbi re-estimation: every training clip is aligned through the decoder's own topology (self-loops and
   the listed successors, no transition scores, as the decoder has none), with each frame held to states of
   its label's class; every pdf is then re-estimated on the frames aligned to it.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import numpy as np

import model as M

VAR_FLOOR = 0.02  # times the variance of all training frames, per dimension
WEIGHT_FLOOR = 1e-3
MISMATCH = 40.0  # log-likelihood cost of a frame aligned against its label
# Cost of a self-loop on a chain state in the alignment (the decoder has none): the chains learn the first
# frames of speech, and sustained speech goes to the silence-reset states, where the end-of-speech count
# restarts.
CHAIN_LOOP = 15.0
CHAIN_STATES = range(4, 13)


def read_manifest(path):
    rows = []
    with open(path) as f:
        for line in f:
            p = line.rstrip("\n").split("\t")
            if len(p) < 6:
                continue
            lab = np.zeros(int(p[5]), dtype=bool)
            for seg in filter(None, (p[6] if len(p) > 6 else "").split(";")):
                a, b = seg.split("-")
                lab[int(a):int(b) + 1] = True
            rows.append({"name": p[0], "split": p[1], "noise": p[3], "labels": lab})
    return rows


def extract(tool, block, paths, jobs):
    """Per clip (frames [n, 39], pitch [n], raw cepstra [m, 13]), run in parallel shards."""
    with tempfile.TemporaryDirectory(prefix="vadt") as tmp:
        mpath = os.path.join(tmp, "model.bin")
        with open(mpath, "wb") as f:
            f.write(block)
        shards = [paths[i::jobs] for i in range(jobs)]
        procs = []
        for i, shard in enumerate(shards):
            lst = os.path.join(tmp, "list%d" % i)
            with open(lst, "w") as f:
                f.write("\n".join(shard) + "\n")
            procs.append(subprocess.Popen([tool, mpath, lst, os.path.join(tmp, "out%d" % i)]))
        for p in procs:
            if p.wait() != 0:
                sys.exit("vad-features failed")
        per_shard = []
        for i in range(jobs):
            data = np.fromfile(os.path.join(tmp, "out%d" % i), dtype="<u1")
            out, pos = [], 0
            while pos < len(data):
                n, m = np.frombuffer(data[pos:pos + 8].tobytes(), dtype="<i4")
                pos += 8
                frames = np.frombuffer(data[pos:pos + 4 * n * 39].tobytes(), dtype="<f4").reshape(n, 39)
                pos += 4 * n * 39
                pitch = np.frombuffer(data[pos:pos + 4 * n].tobytes(), dtype="<f4")
                pos += 4 * n
                cep = np.frombuffer(data[pos:pos + 4 * m * 13].tobytes(), dtype="<f4").reshape(m, 13)
                pos += 4 * m * 13
                out.append((frames, pitch, cep))
            per_shard.append(out)
    result = [None] * len(paths)
    for i in range(jobs):
        for k, item in enumerate(per_shard[i]):
            result[i + k * jobs] = item
    return result


def global_stats(ceps, labels):
    """Sums over 600 frames of the non-speech frames: the prior stands in for the frames a young window has
    not seen, and at the start of a recognition those are background."""
    x = np.concatenate([c[:min(len(c), len(l))][~l[:len(c)]] for c, l in zip(ceps, labels)]).astype(np.float64)
    stats = np.zeros((2, 14))
    stats[0, :13] = x.mean(axis=0) * 600.0
    stats[0, 13] = 600.0
    stats[1, :13] = (x ** 2).mean(axis=0) * 600.0
    return stats


def gauss_ll(x, logw, means, variances):
    """[n, K] component log likelihoods (log weight included), as the decoder computes them."""
    prec = 1.0 / variances
    gconst = -0.5 * np.sum(np.log(2 * np.pi * variances), axis=1)
    quad = (x ** 2) @ prec.T - 2 * x @ (means * prec).T + np.sum(means ** 2 * prec, axis=1)
    return gconst + logw - 0.5 * quad


def logsumexp(a, axis=1):
    m = a.max(axis=axis, keepdims=True)
    return (m + np.log(np.exp(a - m).sum(axis=axis, keepdims=True))).squeeze(axis)


def kmeans(x, k, rng, iters=12):
    c = x[rng.choice(len(x), size=k, replace=False)]
    for _ in range(iters):
        d = (x ** 2).sum(1)[:, None] - 2 * x @ c.T + (c ** 2).sum(1)[None, :]
        a = d.argmin(1)
        for j in range(k):
            if np.any(a == j):
                c[j] = x[a == j].mean(0)
            else:
                c[j] = x[rng.integers(len(x))]
    return a


def em(x, k, floor, rng, iters=20, init=None):
    """Diagonal GMM of k components on x by EM, from init (log weights, means, variances) or k-means."""
    if init is None:
        a = kmeans(x, k, rng)
        means = np.stack([x[a == j].mean(0) if np.any(a == j) else x[rng.integers(len(x))] for j in range(k)])
        variances = np.stack([x[a == j].var(0) if np.sum(a == j) > 1 else floor * 10 for j in range(k)])
        logw = np.log(np.maximum(np.bincount(a, minlength=k) / len(x), WEIGHT_FLOOR))
    else:
        logw, means, variances = (v.copy() for v in init)
    variances = np.maximum(variances, floor)
    for _ in range(iters):
        ll = gauss_ll(x, logw, means, variances)
        post = np.exp(ll - logsumexp(ll)[:, None])
        nk = post.sum(0) + 1e-10
        means = (post.T @ x) / nk[:, None]
        variances = np.maximum((post.T @ (x ** 2)) / nk[:, None] - means ** 2, floor)
        w = np.maximum(nk / nk.sum(), WEIGHT_FLOOR)
        logw = np.log(w / w.sum())
    return logw, means, variances


def pdf_ll(x, pdfs):
    """[n, pdfs] log likelihoods, in chunks."""
    out = np.empty((len(x), len(pdfs)), dtype=np.float32)
    for s in range(0, len(x), 100000):
        xs = x[s:s + 100000].astype(np.float64)
        for p, (logw, means, variances) in enumerate(pdfs):
            out[s:s + 100000, p] = logsumexp(gauss_ll(xs, logw, means, variances))
    return out


def align(clips_ll, clips_lab):
    """Viterbi state paths of every clip through the decoder's topology, each frame held to its label's class.
    All clips step together, padded to the longest; a padded frame scores 0 everywhere."""
    pred = M.predecessors()
    speech_state = np.array([not M.is_silence_state(s) for s in range(M.STATE_COUNT)])
    pdf_of = np.array([max(p, 0) for p in M.STATE_PDF])
    b, n = len(clips_ll), max(len(c) for c in clips_ll)
    score = np.zeros((n, b, M.STATE_COUNT))
    for i, (ll, lab) in enumerate(zip(clips_ll, clips_lab)):
        score[:len(ll), i] = ll[:, pdf_of] - MISMATCH * (speech_state[None, :] != lab[:, None])
    score[:, :, 0] = -np.inf
    back = np.zeros((n, b, M.STATE_COUNT), dtype=np.int8)
    loop_cost = [np.array([CHAIN_LOOP if (p == s and s in CHAIN_STATES) else 0.0 for p in pred[s]])
                 for s in range(M.STATE_COUNT)]
    delta = np.full((b, M.STATE_COUNT), -np.inf)
    delta[:, 1] = score[0, :, 1]  # the entry state leads only to state 1
    for t in range(1, n):
        new = np.full((b, M.STATE_COUNT), -np.inf)
        for s in range(1, M.STATE_COUNT):
            cand = delta[:, pred[s]] - loop_cost[s]
            j = np.argmax(cand, axis=1)
            new[:, s] = cand[np.arange(b), j] + score[t, :, s]
            back[t, :, s] = np.array(pred[s])[j]
        delta = new
    paths = []
    for i, ll in enumerate(clips_ll):
        # the state at a clip's last real frame: the best of the padded end traced back
        s = int(np.argmax(delta[i]))
        path = np.empty(n, dtype=np.int16)
        for t in range(n - 1, -1, -1):
            path[t] = s
            s = back[t, i, s]
        paths.append(path[:len(ll)])
    return paths


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("corpus")
    ap.add_argument("--features-tool", required=True)
    ap.add_argument("--out-block", required=True)
    ap.add_argument("--out-cpp")
    ap.add_argument("--command", default="tools/vad-train/regenerate")
    ap.add_argument("--passes", type=int, default=3)
    ap.add_argument("--seed", type=int, default=18)
    ap.add_argument("-j", "--jobs", type=int, default=4)
    a = ap.parse_args()
    rng = np.random.default_rng(a.seed)

    rows = [r for r in read_manifest(os.path.join(a.corpus, "manifest.tsv")) if r["split"] == "train"]
    paths = [os.path.join(a.corpus, "clips", r["name"] + ".raw") for r in rows]
    boot = extract(a.features_tool, M.block(M.uniform_pdfs(), np.zeros((2, 14)) + [[0] * 13 + [600], [0] * 14]),
                   paths, a.jobs)
    stats = global_stats([c for _, _, c in boot], [r["labels"] for r in rows])
    print("train: %d clips, %d frames; statistics done" % (len(rows), sum(len(c) for _, _, c in boot)),
          file=sys.stderr)
    feats = extract(a.features_tool, M.block(M.uniform_pdfs(), stats), paths, a.jobs)
    clips_x, clips_lab = [], []
    for (frames, _, _), r in zip(feats, rows):
        n = min(len(frames), len(r["labels"]))
        clips_x.append(frames[:n].astype(np.float64))
        clips_lab.append(r["labels"][:n])
    x = np.concatenate(clips_x)
    lab = np.concatenate(clips_lab)
    floor = VAR_FLOOR * x.var(0)

    def fit(groups, counts, inits=None):
        out = []
        for i, (g, k) in enumerate(zip(groups, counts)):
            if len(g) > 60000:
                g = g[rng.choice(len(g), 60000, replace=False)]
            out.append(em(g, k, floor, rng, init=None if inits is None else inits[i]))
        return out

    sil, sp = x[~lab], x[lab]
    a_sil = kmeans(sil[:, :13], len(M.SILENCE_PDFS), rng)
    a_sp = kmeans(sp[:, :13], len(M.SPEECH_PDFS), rng)
    groups = [sil[a_sil == j] for j in range(len(M.SILENCE_PDFS))] + \
             [sp[a_sp == j] for j in range(len(M.SPEECH_PDFS))]
    pdfs = fit(groups, M.COMPONENTS)
    print("initial GMMs done", file=sys.stderr)

    for it in range(a.passes):
        ll = pdf_ll(x, pdfs)
        clips_ll, pos = [], 0
        for c in clips_x:
            clips_ll.append(ll[pos:pos + len(c)])
            pos += len(c)
        paths = np.concatenate(align(clips_ll, clips_lab))
        pdf_of = np.array([max(p, 0) for p in M.STATE_PDF])[paths]
        groups = []
        for p in range(M.PDF_COUNT):
            g = x[pdf_of == p]
            groups.append(g if len(g) >= 200 else (sil if p in M.SILENCE_PDFS else sp))
        pdfs = fit(groups, M.COMPONENTS, inits=pdfs)
        share = np.bincount(pdf_of, minlength=M.PDF_COUNT) / len(pdf_of)
        print("pass %d: frames per pdf %s" % (it + 1, " ".join("%.3f" % s for s in share)), file=sys.stderr)

    data = M.block(pdfs, stats)
    with open(a.out_block, "wb") as f:
        f.write(data)
    if a.out_cpp:
        M.write_cpp(a.out_cpp, data, a.command)
    print("model: %d bytes" % len(data), file=sys.stderr)


if __name__ == "__main__":
    main()
