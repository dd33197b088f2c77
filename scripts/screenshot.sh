#!/usr/bin/env bash
# Developer aid: starts a command on a private Xvfb screen, waits, and saves a screenshot.
# usage: scripts/screenshot.sh out.png seconds [WIDTHxHEIGHT] -- command args...
set -u
out=$1; secs=$2; shift 2
size=1366x768
if [ "${1:-}" != "--" ]; then size=$1; shift; fi
[ "${1:-}" = "--" ] && shift
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 "${size}x24" >/dev/null 2>&1 & xvfb=$!
sleep 1
DISPLAY=$display "$@" >/tmp/screenshot-app.log 2>&1 & app=$!
sleep "$secs"
DISPLAY=$display import -window root "$out"
kill "$app" "$xvfb" 2>/dev/null
wait 2>/dev/null
