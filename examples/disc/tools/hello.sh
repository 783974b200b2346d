#!/bin/sh
# Greets the user from the sample disc; shows a small window when it can.
text="Hello from the Tovrin sample disc!"
if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
    exec xmessage -center -title "Tovrin" "$text"
fi
echo "$text"
