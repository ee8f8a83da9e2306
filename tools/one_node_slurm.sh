#!/usr/bin/env bash
# A throwaway one-node Slurm cluster for tests: munged, slurmctld and slurmd,
# run as root, with every file they read or write (configuration, state,
# spool, logs, pid files, munge key and socket) under one folder, so that a
# Slurm or munge the machine may run is never read, touched or stopped.
#
#   tools/one_node_slurm.sh start DIR   starts it; prints the environment to
#                                       use it and writes it to DIR/env
#   tools/one_node_slurm.sh stop DIR    stops what start started, by the pids
#                                       it recorded under DIR
#
# After `. DIR/env`, sbatch, squeue, sinfo and scancel talk to this cluster
# only (SLURM_CONF names its configuration, which names the munge socket).
# Its one partition, "test", is the default and holds this host with all its
# CPUs; a task takes one CPU, so as many tasks as CPUs run at once. Jobs run
# as root, in the folder they were submitted from unless --chdir says
# otherwise, with the submitter's environment.
#
# A job's output goes where sbatch's --output says (by default
# slurm-JOB_TASK.out in the folder it runs in); the daemons' logs are in
# DIR/log. `sbatch --wait` returns when every task of the job has ended, with
# a status that is not 0 when one of them failed; it asks every 2 seconds.
#
# DIR is made when missing; start refuses one that holds anything but an
# earlier cluster. It waits until the node is idle and fails (status 1),
# stopping what it started and showing the daemons' logs, when it is not
# within START_TIMEOUT seconds (default 30); it exits 77 where Slurm or munge
# is missing or it does not run as root. stop may be called any number of
# times, also after a start that failed halfway: a trap on EXIT in the caller
# is the intended use. It cancels the jobs left in the queue first.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

# The daemons in the order they start; stop goes backwards.
daemons=(munged slurmctld slurmd)

# The pid of NAME recorded by start, when that process still runs: a
# recorded pid the system has given to another program since is left alone.
# A child of this very shell is taken whatever it runs, since for a moment
# after `NAME &` it is still a copy of the shell; being unreaped, its pid
# cannot have been given to another process.
live_pid() {
  local name=$1 pid stat state ppid
  [ -s "$dir/pids/$name.pid" ] || return 1
  pid=$(<"$dir/pids/$name.pid")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  read -r state ppid _ <<<"${stat##*) }"
  [ "$state" != Z ] || return 1
  [ "$ppid" = $$ ] || [[ $(cat "/proc/$pid/comm" 2>/dev/null) == "$name"* ]] || return 1
  echo "$pid"
}

# Waits up to SECONDS for PID to end. A daemon whose parent has gone stays a
# zombie until init reaps it, which a container's first process may never do.
wait_gone() {
  local pid=$1 seconds=$2 i stat
  for ((i = 0; i < seconds * 10; i++)); do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
    [[ ${stat##*) } != Z* ]] || return 0
    sleep 0.1
  done
  return 1
}

# What this cluster's jobs left running when its daemons could not cancel
# them (a daemon killed, say): the job step daemons slurmd forked, which leave
# its process tree but keep the SLURM_CONF it was started with, then the jobs'
# processes, which have it too, beside their job's id.
leftovers() {
  local conf=$1 proc pid steps=() jobs=()
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [ "$pid" != $$ ] || continue
    grep -qzxF "SLURM_CONF=$conf" "$proc/environ" 2>/dev/null || continue
    if [ "$(cat "$proc/comm" 2>/dev/null)" = slurmstepd ]; then
      steps+=("$pid")
    elif grep -qz '^SLURM_JOB_ID=' "$proc/environ" 2>/dev/null; then
      jobs+=("$pid")
    fi
  done
  echo "${steps[@]}" "${jobs[@]}"
}

# Ends the daemons NAME... together: SIGTERM, and SIGKILL for one that has
# not ended 15 s later.
end_daemons() {
  local name pid
  local -A pids=()
  for name in "$@"; do
    pid=$(live_pid "$name") && kill -TERM "$pid" 2>/dev/null && pids[$name]=$pid
  done
  for name in "${!pids[@]}"; do
    pid=${pids[$name]}
    if ! wait_gone "$pid" 15; then
      echo "$name ($pid) did not end on SIGTERM: killed" >&2
      kill -KILL "$pid" 2>/dev/null || true
      wait_gone "$pid" 5 || echo "$name ($pid) still runs" >&2
    fi
  done
  for name in "$@"; do
    rm -f "$dir/pids/$name.pid"
  done
}

stop() {
  local conf pid name
  conf=$(cd "$dir" 2>/dev/null && pwd)/etc/slurm.conf || return 0
  # Jobs still queued or running are cancelled first, so that no job step
  # outlives its cluster.
  if live_pid slurmctld >/dev/null && live_pid slurmd >/dev/null; then
    SLURM_CONF=$conf timeout 10 scancel --quiet --user="$(id -un)" || true
    for ((i = 0; i < 50; i++)); do
      [ -z "$(SLURM_CONF=$conf timeout 5 squeue --noheader --format=%i 2>/dev/null)" ] && break
      sleep 0.2
    done
  fi
  # Slurm's two together, then munged, which they may need until they end.
  end_daemons slurmd slurmctld
  end_daemons munged
  for pid in $(leftovers "$conf"); do
    kill -KILL "$pid" 2>/dev/null || true
    wait_gone "$pid" 5 || true
  done
}

# The last lines of every log under DIR, to say why the cluster did not come up.
show_logs() {
  local log
  for log in "$dir"/log/*; do
    [ -e "$log" ] || continue
    echo "--- last lines of $log" >&2
    tail -n 20 "$log" >&2
  done
}

fail() {
  echo "one-node Slurm under $dir: $*" >&2
  show_logs
  stop
  exit 1
}

# A TCP port no one listens on, drawn at random from the dynamic range; EXCEPT
# is one already chosen. A daemon that loses the port to another process in
# the meantime fails to start, and says so in its log.
free_port() {
  local except=${1:-} port listening=""
  local hex
  while read -r hex; do
    listening+=$((16#$hex))$'\n'
  done < <(awk 'NR > 1 && $4 == "0A" { n = split($2, a, ":"); print a[n] }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null)
  for ((i = 0; i < 100; i++)); do
    port=$((49152 + RANDOM % 16000))
    [ "$port" != "$except" ] || continue
    grep -qx "$port" <<<"$listening" || { echo "$port"; return 0; }
  done
  return 1
}

start() {
  local name missing=() host node_line ctld_port slurmd_port pid i state
  for name in munged slurmctld slurmd sbatch sinfo squeue scancel; do
    command -v "$name" >/dev/null 2>&1 || [ -x "/usr/sbin/$name" ] || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] || { echo "one-node Slurm: missing ${missing[*]}" >&2; exit 77; }
  [ "$(id -u)" -eq 0 ] || { echo "one-node Slurm: runs its daemons as root, and this is $(id -un)" >&2; exit 77; }
  export PATH=$PATH:/usr/sbin:/sbin

  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  # Start clears what an earlier cluster left in DIR: a folder that holds
  # anything else is refused, lest a wrong argument cost its files.
  if [ ! -e "$dir/.one_node_slurm" ] && [ -n "$(ls -A "$dir")" ]; then
    echo "one-node Slurm: $dir is neither empty nor an earlier cluster's folder" >&2
    exit 1
  fi
  for name in "${daemons[@]}"; do
    if pid=$(live_pid "$name"); then
      echo "one-node Slurm under $dir: $name already runs (pid $pid); stop it first" >&2
      exit 1
    fi
  done
  # A Unix socket's path holds at most 107 bytes.
  [ ${#dir} -le 80 ] || { echo "one-node Slurm: $dir is too long a path for munge's socket" >&2; exit 1; }
  rm -rf "${dir:?}"/{etc,munge,log,run,pids,state,spool,env}
  : >"$dir/.one_node_slurm"
  # munged refuses a key or a socket in a folder others may write to.
  chmod 0755 "$dir"
  mkdir -m 0755 "$dir"/{etc,munge,log,run,pids,state,spool}

  dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
  chmod 0400 "$dir/munge/munge.key"
  munged --foreground --force --socket="$dir/munge/munge.socket" \
    --key-file="$dir/munge/munge.key" --pid-file="$dir/run/munged.pid" \
    --log-file="$dir/log/munged.log" --seed-file="$dir/munge/munged.seed" \
    </dev/null >"$dir/log/munged.stderr" 2>&1 &
  echo $! >"$dir/pids/munged.pid"
  for ((i = 0; i < 100; i++)); do
    [ -S "$dir/munge/munge.socket" ] && break
    live_pid munged >/dev/null || fail "munged ended at start"
    sleep 0.1
  done
  [ -S "$dir/munge/munge.socket" ] || fail "munged made no socket in 10 s"

  host=$(hostname -s)
  # The node as slurmd sees it (sockets, cores, threads), so that it is not
  # drained for a mismatch; its memory is left to what slurmd reports.
  node_line=$(slurmd -C 2>/dev/null | head -n 1 | sed -e 's/ RealMemory=[0-9]*//' \
    -e "s/^NodeName=[^ ]*/NodeName=$host/")
  [[ $node_line == NodeName=* ]] || node_line="NodeName=$host CPUs=$(nproc)"
  ctld_port=$(free_port) || fail "no free TCP port found"
  slurmd_port=$(free_port "$ctld_port") || fail "no free TCP port found"

  : >"$dir/etc/plugstack.conf"
  cat >"$dir/etc/slurm.conf" <<EOF
# One node, this host, for tests; written by tools/one_node_slurm.sh.
ClusterName=knapsack-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
PlugStackConfig=$dir/etc/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobContainerType=job_container/none
SwitchType=switch/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
MailProg=/bin/true
ReturnToService=2
# Finished jobs leave the queue soon, and a cancelled one is killed at once.
MinJobAge=5
KillWait=2
InactiveLimit=0
SchedulerType=sched/builtin
SchedulerParameters=batch_sched_delay=0
$node_line NodeAddr=127.0.0.1 NodeHostname=$host State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
  export SLURM_CONF=$dir/etc/slurm.conf

  # In the foreground, so that the pid recorded is theirs; what they print
  # before their log opens (a faulty configuration) goes to *.stderr. No
  # daemon keeps the caller's output open, so that $(... start DIR) returns.
  slurmctld -D -i </dev/null >"$dir/log/slurmctld.stderr" 2>&1 &
  echo $! >"$dir/pids/slurmctld.pid"
  slurmd -D -N "$host" </dev/null >"$dir/log/slurmd.stderr" 2>&1 &
  echo $! >"$dir/pids/slurmd.pid"

  local seconds=${START_TIMEOUT:-30}
  state=""
  for ((i = 0; i < seconds * 5; i++)); do
    live_pid slurmctld >/dev/null || fail "slurmctld ended at start"
    live_pid slurmd >/dev/null || fail "slurmd ended at start"
    state=$(timeout 5 sinfo --noheader --nodes="$host" --format=%T 2>/dev/null || true)
    [ "$state" = idle ] && break
    sleep 0.2
  done
  [ "$state" = idle ] || fail "node $host not idle after $seconds s (state: ${state:-no answer})"

  printf 'export SLURM_CONF=%q\n' "$SLURM_CONF" >"$dir/env"
  cat "$dir/env"
}

case $action in
  start) start ;;
  stop)
    [ -d "$dir" ] || exit 0
    dir=$(cd "$dir" && pwd)
    stop
    ;;
  *) usage ;;
esac
