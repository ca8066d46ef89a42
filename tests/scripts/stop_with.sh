# Sourced by the tests that stop a running program from outside (run it in the background
# with job control on, `set -m`, or it starts with interrupts ignored).
# stop_with SIGNAL PID FILE: once FILE is on the disk (waiting up to a minute), sends the
# signal and waits up to a minute for the program to end (then kills it); returns its exit
# code.
stop_with() {
    local signal=$1 pid=$2 file=$3 wait
    for ((wait = 0; wait < 600; wait++)); do
        [[ -s $file ]] && break
        sleep 0.1
    done
    kill -s "$signal" "$pid"
    for ((wait = 0; wait < 600; wait++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid"
}
