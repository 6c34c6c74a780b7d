# complete.zsh FPATH_DIR: each line of standard input typed into an
# interactive zsh whose completion system (compinit) finds the completion
# in FPATH_DIR, followed by Tab; prints each line as completion left it,
# one a line. A key of its own reports the line (it cannot be mistaken for
# output) once zle has done the Tab, so nothing waits for a time.
zmodload zsh/zpty || exit 2
zpty -b shell 'zsh -f -i' || exit 2
zpty -w shell "PS1='' RPS1=''; fpath=(${(q)1} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w shell "rulivane-render() { :; }; report() { print -r -- \"<<\$BUFFER>>\"; zle kill-whole-line; }; zle -N report; bindkey '^T' report; print READY"
zpty -r shell out '*READY*' || exit 2
while IFS= read -r typed; do
    zpty -w -n shell "$typed"$'\t\x14'
    zpty -r shell out '*<<*>>*' || exit 2
    out=${out##*<<}
    print -r -- "${out%%>>*}"
done
zpty -d shell
