# Bash completion for storage-plan: subcommands, their options, and the values
# that options take (RAID levels, head kinds, encodings, formats, languages,
# the worksheets of a workbook, files).
_storage_plan()
{
    local cur prev words cword
    _init_completion || return

    local command="" word
    for word in "${words[@]:1:cword-1}"; do
        case $word in
        capacity | hardware | retention | batch | columns)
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
        COMPREPLY=($(compgen -W 'utf-8 utf-16 utf-16le utf-16be gb18030' -- "$cur"))
        return
        ;;
    --format)
        COMPREPLY=($(compgen -W 'csv jsonl xlsx' -- "$cur"))
        return
        ;;
    --lang)
        COMPREPLY=($(compgen -W 'zh en' -- "$cur"))
        return
        ;;
    --sheet)
        # The worksheets of the workbook named on the line, when unzip can list them.
        local file names
        for word in "${words[@]:1:cword-1}"; do
            [[ $word == *.xlsx ]] && file=$word
        done
        if [[ -r $file ]] && type unzip &>/dev/null; then
            names=$(unzip -p "$file" xl/workbook.xml 2>/dev/null |
                grep -o '<sheet [^>]*name="[^"]*"' | sed 's/.*name="\([^"]*\)"/\1/')
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$names" -- "$cur"))
            COMPREPLY=("${COMPREPLY[@]// /\\ }") # a name with spaces stays one word
        fi
        return
        ;;
    --output)
        _filedir
        return
        ;;
    --report)
        _filedir pdf
        return
        ;;
    --title | --customer | --designer | --map)
        return # free text
        ;;
    --rate | --channels | --days | --hours | --cbr | --capacity | --disk | --bays | --shelves | --arrays)
        return # a number or a size: nothing to offer
        ;;
    esac

    local options
    case $command in
    "")
        COMPREPLY=($(compgen -W 'capacity hardware retention batch columns --help --version --lang' -- "$cur"))
        return
        ;;
    capacity) options='--rate --channels --days --cbr --hours --json' ;;
    hardware)
        options='--capacity --rate --channels --days --cbr --hours --disk --bays --raid --head
            --shelves --json'
        ;;
    retention)
        options='--rate --channels --cbr --hours --capacity --disk --bays --raid --arrays --json'
        ;;
    batch) options='--sheet --all-sheets --encoding --format --output --report --title --customer --designer --map --header-row --skip-hidden' ;;
    columns) options='--sheet --all-sheets --encoding --map --header-row --skip-hidden' ;;
    esac
    if [[ $cur == -* || ($command != batch && $command != columns) ]]; then
        COMPREPLY=($(compgen -W "$options --lang --help --version" -- "$cur"))
    else
        _filedir '@(xlsx|XLSX|csv|CSV|tsv|TSV|txt|TXT)'
    fi
} &&
    complete -F _storage_plan storage-plan
