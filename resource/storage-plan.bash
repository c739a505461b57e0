# Bash completion for storage-plan: subcommands, their options, and the values
# that options take (RAID levels, head kinds, encodings, formats, files).
_storage_plan()
{
    local cur prev words cword
    _init_completion || return

    local command="" word
    for word in "${words[@]:1:cword-1}"; do
        case $word in
        capacity | hardware | retention | batch)
            command=$word
            break
            ;;
        esac
    done

    case $prev in
    --raid)
        COMPREPLY=($(compgen -W 'raid0 raid1 raid10 raid3 raid5 raid5+1 raid6 raid6+1' -- "$cur"))
        return
        ;;
    --head)
        COMPREPLY=($(compgen -W 'server ipsan' -- "$cur"))
        return
        ;;
    --encoding)
        COMPREPLY=($(compgen -W 'utf-8 gb18030' -- "$cur"))
        return
        ;;
    --format)
        COMPREPLY=($(compgen -W 'csv jsonl' -- "$cur"))
        return
        ;;
    --output)
        _filedir
        return
        ;;
    --rate | --channels | --days | --cbr | --capacity | --disk | --bays | --shelves | --arrays)
        return # a number or a size: nothing to offer
        ;;
    esac

    local options
    case $command in
    "")
        COMPREPLY=($(compgen -W 'capacity hardware retention batch --help --version' -- "$cur"))
        return
        ;;
    capacity) options='--rate --channels --days --cbr --json' ;;
    hardware)
        options='--capacity --rate --channels --days --cbr --disk --bays --raid --head --shelves
            --json'
        ;;
    retention) options='--rate --channels --cbr --capacity --disk --bays --raid --arrays --json' ;;
    batch) options='--encoding --format --output' ;;
    esac
    if [[ $cur == -* || $command != batch ]]; then
        COMPREPLY=($(compgen -W "$options --help --version" -- "$cur"))
    else
        _filedir '@(csv|CSV|txt)'
    fi
} &&
    complete -F _storage_plan storage-plan
